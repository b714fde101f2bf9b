#!/usr/bin/env bash
# The execution suite: compiles each self-checking program of programs/ with
# tavcc under every option set, links it with tavlink, runs it with tavsim
# under a cycle limit, and reports per program and option set:
#   PASS                     main returned 0
#   FAIL ... check N         main returned N, the number of its first failed check
#   FAIL ... compile/link    the program did not build (the tool's first message)
#   FAULT ...                the simulator stopped the run (its message)
# A program (or program/option-set pattern) listed in expected-failures.txt
# that fails is reported XFAIL with its reason; one that passes is XPASS and
# counts as a failure until its line is removed.
#
# Usage: run.sh --tavcc PATH --tavlink PATH [--tavsim PATH] [--only NAME]
#               [--cycles N] [--keep DIR] [--programs DIR] [--expected FILE]
#               [--objects "A.o B.o ..."] [--standins] [--include DIR]
# Programs link with tavlink's default libraries: the C library and the math
# library in ZK16 code.  --standins links them with the simulator's native
# math stand-ins instead (tavlink --standins: faster, and the math library's oracle).
# --objects links those objects into every program too.  --include names
# the C library's headers (default: runtime/include of this tree).
# Exit status 0 when every result is PASS or XFAIL, 1 otherwise, 2 on a bad
# command line.
#
# A program may restrict its option sets with a line "exec-options: GLOB"
# in a comment (matched against the option-set name, e.g. Ms_Ol-_O), and
# raise interrupt requests every N cycles with "exec-interrupts: N" (the
# simulator's -i), and give the linker options with "exec-link: OPTIONS".
# "exec-standins: none" fails a link whose map lists a stand-in (unless
# --standins asks for them).
set -u

here=$(cd "$(dirname "$0")" && pwd)
tavcc="" tavlink="" tavsim="" only="" cycles=5000000 keep="" objects="" standins=""
include=$(cd "$here/../../runtime/include" 2>/dev/null && pwd)
programs_dir=$here/programs expected=$here/expected-failures.txt
while [ $# -gt 0 ]; do
    case "$1" in
        --tavcc) tavcc=$2; shift 2 ;;
        --tavlink) tavlink=$2; shift 2 ;;
        --tavsim) tavsim=$2; shift 2 ;;
        --only) only=$2; shift 2 ;;
        --cycles) cycles=$2; shift 2 ;;
        --keep) keep=$2; shift 2 ;;
        --programs) programs_dir=$2; shift 2 ;;
        --expected) expected=$2; shift 2 ;;
        --objects) objects=$2; shift 2 ;;
        --standins) standins=--standins; shift ;;
        --include) include=$(realpath "$2"); shift 2 ;;
        *) echo "run.sh: unknown argument '$1'" >&2; exit 2 ;;
    esac
done
if [ -z "$tavcc" ] || [ -z "$tavlink" ]; then
    echo "usage: run.sh --tavcc PATH --tavlink PATH [--tavsim PATH] [--only NAME] [--cycles N] [--keep DIR] [--programs DIR] [--expected FILE] [--objects \"A.o ...\"] [--standins] [--include DIR]" >&2
    exit 2
fi
for tool in "$tavcc" "$tavlink"; do
    [ -x "$tool" ] || { echo "run.sh: '$tool' is not an executable" >&2; exit 2; }
done
# Absolute paths: the compiler runs in each program's own directory.
tavcc=$(realpath "$tavcc")
tavlink=$(realpath "$tavlink")
[ -z "$tavsim" ] || [ ! -e "$tavsim" ] || tavsim=$(realpath "$tavsim")

processor=zk121
# Option sets: every optimisation on (/O) and the assembly optimisers off
# (/O-), the four memory models, static and automatic locals.  The locals
# switch comes after /O (which also sets static locals) and decides.
optsets=()
for opt in O O-; do
    for model in Ms Mm Mc Ml; do
        for locals in Ol+ Ol-; do
            optsets+=("${model}_${locals}_${opt}")
        done
    done
done

# Expected failures: "PATTERN REASON", PATTERN a program name or
# program/option-set glob.
patterns=() reasons=()
while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in ''|'#'*) continue ;; esac
    patterns+=("${line%%[[:space:]]*}")
    reason="${line#"${patterns[-1]}"}"
    reasons+=("${reason#"${reason%%[![:space:]]*}"}")
done < "$expected"

expected_reason() {  # program optset -> the reason, or nothing
    local i
    for i in "${!patterns[@]}"; do
        # shellcheck disable=SC2053  # the pattern is a glob on purpose
        if [[ "$1" == ${patterns[$i]} ]] || [[ "$1/$2" == ${patterns[$i]} ]]; then
            echo "${reasons[$i]}"
            return
        fi
    done
}

work=${keep:-$(mktemp -d)}
mkdir -p "$work"
[ -n "$keep" ] || trap 'rm -rf "$work"' EXIT

pass=0 xfail=0 bad=0
report() {  # program optset outcome detail
    local prog=$1 set=$2 outcome=$3 detail=$4 reason
    reason=$(expected_reason "$prog" "$set")
    if [ "$outcome" = PASS ]; then
        if [ -n "$reason" ]; then
            echo "XPASS $prog $set: passes now; remove its line from expected-failures.txt"
            bad=$((bad + 1))
        else
            echo "PASS  $prog $set"
            pass=$((pass + 1))
        fi
    elif [ -n "$reason" ]; then
        echo "XFAIL $prog $set: $detail (expected: $reason)"
        xfail=$((xfail + 1))
    else
        echo "$outcome $prog $set: $detail"
        bad=$((bad + 1))
    fi
}

first_line() { grep -m1 -v '^[[:space:]]*$' "$1" | cut -c1-200; }

programs=()
for src in "$programs_dir"/*.c; do
    name=$(basename "$src" .c)
    [ -z "$only" ] || [ "$name" = "$only" ] || continue
    programs+=("$src")
done
if [ ${#programs[@]} -eq 0 ]; then
    echo "run.sh: no program named '$only'" >&2
    exit 2
fi

for src in "${programs[@]}"; do
    name=$(basename "$src" .c)
    restrict=$(sed -n 's/.*exec-options:[[:space:]]*\([^[:space:]]*\).*/\1/p' "$src" | head -1)
    irq=$(sed -n 's/.*exec-interrupts:[[:space:]]*\([0-9][0-9]*\).*/\1/p' "$src" | head -1)
    nostandins=$(sed -n 's/.*exec-standins:[[:space:]]*\(none\).*/\1/p' "$src" | head -1)
    [ -z "$standins" ] || nostandins=""
    simextra=()
    [ -z "$irq" ] || simextra=(-i "$irq")
    linkextra=()
    extraobjs=()
    read -r -a extraobjs <<< "$objects"
    read -r -a linkextra <<< "$(sed -n 's/.*exec-link:[[:space:]]*//p' "$src" | head -1 | sed 's/[*][/].*//')"
    for set in "${optsets[@]}"; do
        # shellcheck disable=SC2053
        [ -z "$restrict" ] || [[ "$set" == $restrict ]] || continue
        dir="$work/$name/$set"
        rm -rf "$dir"
        mkdir -p "$dir"
        IFS=_ read -r model locals opt <<< "$set"
        # tavcc writes its error file into the current directory: run it in $dir.
        ( cd "$dir" && "$tavcc" "-$opt" "-$model" "-$locals" "-P=$processor" ${include:+"-I$include"} \
            "-FO=$dir/$name.o" "$src" ) > "$dir/compile.out" 2>&1
        ccstatus=$?
        if [ $ccstatus -ne 0 ] || [ ! -s "$dir/$name.o" ]; then
            # The first message, past the closing counts.
            msg=$(grep -v '^\(Errors\|Warnings\|Messages\):' "$dir/compile.out" |
                  grep -m1 -i 'error\|fatal\|cannot' | cut -c1-200)
            [ -n "$msg" ] || msg="no object written (status $ccstatus)"
            report "$name" "$set" FAIL "compile: $msg"
            continue
        fi
        if ! "$tavlink" -p "$processor" $standins "${linkextra[@]}" -o "$dir/$name.hex" "$dir/$name.o" "${extraobjs[@]}" > "$dir/link.out" 2>&1; then
            report "$name" "$set" FAIL "link: $(first_line "$dir/link.out")"
            continue
        fi
        if [ -n "$nostandins" ] && grep -q '^standin ' "$dir/$name.map"; then
            report "$name" "$set" FAIL "link: the map lists stand-ins: $(grep '^standin ' "$dir/$name.map" | cut -d' ' -f2 | tr '\n' ' ')"
            continue
        fi
        if [ -z "$tavsim" ] || [ ! -x "$tavsim" ]; then
            report "$name" "$set" FAIL "run: no tavsim built"
            continue
        fi
        timeout 60 "$tavsim" -q -p "$processor" -c "$cycles" "${simextra[@]}" "$dir/$name.hex" \
            > "$dir/run.out" 2> "$dir/run.err"
        status=$?
        # The simulator says how the run ended; the status alone cannot tell
        # a check number from a fault.
        stop=$(sed -n 's/^tavsim: STOP at [^:]*: status \([0-9]*\)$/\1/p' "$dir/run.err" | tail -1)
        if [ -n "$stop" ] && [ "$stop" = "$status" ]; then
            if [ "$stop" -eq 0 ]; then
                report "$name" "$set" PASS ""
            else
                report "$name" "$set" FAIL "check $stop"
            fi
        else
            msg=$(grep -m1 'fault\|PAUSE\|tavsim:' "$dir/run.err" | cut -c1-200)
            report "$name" "$set" FAULT "fault: ${msg:-no report} (status $status)"
        fi
    done
done

echo "exec: $pass passed, $xfail expected failures, $bad unexpected results"
[ $bad -eq 0 ]
