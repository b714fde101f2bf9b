#!/usr/bin/env bash
# Code-size benchmark (not a test): tavcc's words and cycles against
# hand-written ZK16 code on the corpus of bench/codesize/, and the words of
# the execution suite's programs.
#
#     bash scripts/codesize.sh [--build DIR] [--keep DIR] [--no-exec]
#
# The corpus' functions are compiled three ways (tavcc's defaults, /O-, /O)
# from funcs.c, and once more from hand.c, where each is written in inline
# assembly under the same calling convention.  Each build is linked with the
# one driver object (driver.c, compiled with the defaults) and the math
# library, and run on tavsim; the driver calls every function with several
# inputs and checks each result, and the run must end with status 0, else
# the script stops with the failed check.  Words are the sizes of the
# functions' symbols in the linker's map; cycles are counted from tavsim's
# trace, from each call's first instruction in the function up to the
# instruction after its return (callees included, the CALL itself not).
# The execution suite's words are the code sections of its programs'
# objects compiled with the defaults.  Exit status: 0 when every build
# passed its checks, 1 otherwise, 2 on a bad command line or missing tools.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build keep="" run_exec=1
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$(cd "$2" && pwd); shift 2 ;;
        --keep) keep=$2; shift 2 ;;
        --no-exec) run_exec=0; shift ;;
        *) echo "usage: codesize.sh [--build DIR] [--keep DIR] [--no-exec]" >&2; exit 2 ;;
    esac
done
tavcc=$build/tavcc
tavdump=$build/tavdump
tavlink=$build/tools/tavlink/tavlink
tavsim=$build/tools/tavsim/tavsim
mathlib=("$build/runtime/math/fxm.o" "$build/runtime/math/fxd.o" "$build/runtime/math/float.o")
for tool in "$tavcc" "$tavdump" "$tavlink" "$tavsim"; do
    [ -x "$tool" ] || { echo "codesize.sh: '$tool' is not built (bash scripts/setup.sh build)" >&2; exit 2; }
done
for obj in "${mathlib[@]}"; do
    [ -s "$obj" ] || { echo "codesize.sh: '$obj' is not built (bash scripts/setup.sh build --target mathlib)" >&2; exit 2; }
done
command -v python3 > /dev/null || { echo "codesize.sh: python3 is needed" >&2; exit 2; }

corpus=$root/bench/codesize
processor=zk121
work=${keep:-$(mktemp -d)}
mkdir -p "$work"
work=$(cd "$work" && pwd)
[ -n "$keep" ] || trap 'rm -rf "$work"' EXIT

die() { echo "codesize.sh: $*" >&2; exit 1; }

# The functions: every prototype of corpus.h.
mapfile -t functions < <(sed -n 's/^[a-z0-9_ ]*[ *]\([a-z0-9_]*\)(.*);$/\1/p' "$corpus/corpus.h")
[ ${#functions[@]} -ge 17 ] || die "corpus.h declares ${#functions[@]} functions, fewer than 17"
printf '%s\n' "${functions[@]}" > "$work/functions"

# tavcc writes its error file into the current directory: run it in $work.
compile() {  # source object options...
    local src=$1 obj=$2; shift 2
    rm -f "$obj"
    if ! (cd "$work" && "$tavcc" /Q "$@" "-P=$processor" "/FO=$obj" "$src") > "$obj.out" 2>&1 \
            || [ ! -s "$obj" ]; then
        cat "$obj.out" >&2
        die "$(basename "$src") $*: does not compile"
    fi
}

compile "$corpus/driver.c" "$work/driver.o"

variants=(default O- O hand)
for v in "${variants[@]}"; do
    case $v in
        default) compile "$corpus/funcs.c" "$work/$v.o" ;;
        O-) compile "$corpus/funcs.c" "$work/$v.o" /O- ;;
        O) compile "$corpus/funcs.c" "$work/$v.o" /O ;;
        # Only the compiler's unreachable RETURNs after each block go.
        hand) compile "$corpus/hand.c" "$work/$v.o" /Ou+ ;;
    esac
    "$tavlink" -p "$processor" -o "$work/$v.hex" "$work/driver.o" "$work/$v.o" "${mathlib[@]}" \
        > "$work/$v.link" 2>&1 || { cat "$work/$v.link" >&2; die "$v: does not link"; }
    set +e
    "$tavsim" -p "$processor" -c 1000000 -t "$work/$v.hex" > "$work/$v.out" 2> "$work/$v.trace"
    status=$?
    set -e
    stop=$(sed -n 's/^tavsim: STOP at [^:]*: status \([0-9]*\)$/\1/p' "$work/$v.trace" | tail -1)
    if [ -z "$stop" ] || [ "$stop" != "$status" ]; then
        grep 'tavsim:' "$work/$v.trace" | tail -3 >&2
        die "$v: the run did not end at STOP (status $status)"
    fi
    if [ "$stop" -ne 0 ]; then
        line=$(grep -n "return $stop;" "$corpus/driver.c" | head -1)
        die "$v: check $stop failed (driver.c:$line)"
    fi
done

# The hand versions select their module's bank once: all its data must lie
# in one bank.
python3 - "$work/hand.map" <<'PY' || die "hand: the hand module's data does not lie in one bank"
import sys
spans = [(int(f[3], 16), int(f[4], 16)) for f in map(str.split, open(sys.argv[1]))
         if len(f) == 5 and f[0] == "section" and f[1].endswith("_hand.o")
         and f[2] in ("udata", "idata") and int(f[4], 16) > 0]
banks = {a // 256 for s, n in spans for a in (s, s + n - 1)}
sys.exit(len(banks) != 1)
PY

# Words and cycles per function and variant.
python3 - "$work" "${variants[@]}" > "$work/table" <<'EOF'
import re, sys
work, variants = sys.argv[1], sys.argv[2:]
functions = open(f"{work}/functions").read().split()
res = {}
for v in variants:
    entry = {}
    for line in open(f"{work}/{v}.map"):
        f = line.split()
        if len(f) == 5 and f[0] == "symbol" and f[2] == "program" and f[1] in functions:
            if f[1] in entry:
                sys.exit(f"codesize.sh: {v}: two symbols named {f[1]}")
            entry[f[1]] = (int(f[3], 16), int(f[4], 16))
    missing = [fn for fn in functions if fn not in entry]
    if missing:
        sys.exit(f"codesize.sh: {v}: no symbol for {' '.join(missing)}")
    by_addr = {a: fn for fn, (a, _) in entry.items()}
    cycles = dict.fromkeys(functions, 0)
    calls = dict.fromkeys(functions, 0)
    stack = []          # (function, return address, cycle at entry)
    prev = None         # (address, mnemonic) of the instruction before
    trace = re.compile(r"^\s*(\d+) ([0-9a-f]{4}) [0-9a-f]{4}  (\S+)")
    for line in open(f"{work}/{v}.trace"):
        m = trace.match(line)
        if not m:
            continue
        cyc, pc, mnem = int(m.group(1)), int(m.group(2), 16), m.group(3)
        while stack and pc == stack[-1][1]:
            fn, _, start = stack.pop()
            cycles[fn] += cyc - start
            calls[fn] += 1
        if pc in by_addr and prev and prev[1] in ("CALL", "LCALL"):
            stack.append((by_addr[pc], prev[0] + 1, cyc))
        prev = (pc, mnem)
    if stack:
        sys.exit(f"codesize.sh: {v}: the run ended inside {stack[-1][0]}")
    uncalled = [fn for fn in functions if calls[fn] == 0]
    if uncalled:
        sys.exit(f"codesize.sh: {v}: never called: {' '.join(uncalled)}")
    if v != variants[0] and calls != res[variants[0]][2]:
        sys.exit(f"codesize.sh: {v}: the functions were called other numbers of times")
    res[v] = ({fn: entry[fn][1] for fn in functions}, cycles, calls)

names = {"default": "tavcc", "O-": "tavcc /O-", "O": "tavcc /O", "hand": "hand"}
def row(label, calls, cells):
    return f"{label:12}{calls:>6}" + "".join(f"{w:>8}{c:>8}" for w, c in cells)
print(f"{'':18}" + "".join(f"{names[v]:>16}" for v in variants))
print(row("function", "calls", [("words", "cycles")] * len(variants)))
for fn in functions:
    print(row(fn, res[variants[0]][2][fn], [(res[v][0][fn], res[v][1][fn]) for v in variants]))
tw = {v: sum(res[v][0].values()) for v in variants}
tc = {v: sum(res[v][1].values()) for v in variants}
print(row("total", "", [(tw[v], tc[v]) for v in variants]))
print(row("ratio/hand", "", [(f"{tw[v] / tw['hand']:.2f}", f"{tc[v] / tc['hand']:.2f}") for v in variants]))
EOF
cat "$work/table"

[ $run_exec -eq 1 ] || exit 0
# The execution suite's words, with the defaults.
words() {
    "$tavdump" "$1" | awk '
        /^section / { size = 0 }
        /s_size/ { size = $2 }
        /s_flags/ && /code/ { sum += size }
        END { print sum / 2 }'
}
total=0 built=0 refused=()
for src in "$root"/tests/exec/programs/*.c; do
    name=$(basename "$src" .c)
    obj=$work/exec-$name.o
    rm -f "$obj"
    if (cd "$work" && "$tavcc" /Q "-P=$processor" "/FO=$obj" "$src") > /dev/null 2>&1 && [ -s "$obj" ]; then
        total=$((total + $(words "$obj")))
        built=$((built + 1))
    else
        refused+=("$name")
    fi
done
echo "exec suite (tests/exec/programs, defaults): $total words in $built programs"
[ ${#refused[@]} -eq 0 ] || echo "  not compiled with the defaults: ${refused[*]}"
