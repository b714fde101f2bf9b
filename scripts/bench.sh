#!/usr/bin/env bash
# Compile-speed and memory benchmark (not a test: it never fails on a figure).
#
#   scripts/bench.sh [--sizes "10000 20000 40000"] [--repeat N] [--build DIR]
#                    [--with F,...] [--without F,...] [--snapshot DIR]
#
# Generates translation units of the given numbers of lines with
# scripts/benchgen.py, compiles each with an optimised build of tavcc
# (configured in build-release unless --build names another), and prints the
# CPU time (user + system), lines per second and peak resident memory of each
# compiler, as /usr/bin/time -v reports them.  Where gcc and tcc are installed
# (tcc is installed with apt-get when missing) the same files are compiled
# with `gcc -O0 -c` and `tcc -c` in the same run, and the ratios printed.
# Each compiler runs N times (default 3), interleaved, and the fastest run
# counts: the machine is shared, so only ratios from one run mean much.
#
# --snapshot DIR writes the object and the /S2 listing of each generated file
# and of every C file of the test suite and the examples into DIR, to compare
# a change that must not alter the output (diff -r before after).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sizes="10000 20000 40000"; repeat=3; build="$root/build-release"
genopts=(); snapshot=""
while [ $# -gt 0 ]; do
  case "$1" in
    --sizes) sizes=$2; shift 2 ;;
    --repeat) repeat=$2; shift 2 ;;
    --build) build=$(cd "$2" 2>/dev/null && pwd || echo "$2"); shift 2 ;;
    --with|--without) genopts+=("$1" "$2"); shift 2 ;;
    --snapshot) snapshot=$2; shift 2 ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
    *) echo "bench.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
done

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=OFF >/dev/null
fi
# Absolute from here on: the snapshot runs tavcc from another directory.
build=$(cd "$build" && pwd)
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target tavcc >/dev/null
tavcc="$build/tavcc"

work="$build/bench"
mkdir -p "$work"
export SOURCE_DATE_EPOCH=0
for n in $sizes; do
  python3 "$root/scripts/benchgen.py" "$n" "${genopts[@]}" > "$work/gen$n.c"
done

if [ -n "$snapshot" ]; then
  mkdir -p "$snapshot"
  snap() {  # snap SOURCE NAME [options...]
    local src=$1 name=$2; shift 2
    # Always the same directory: the object names its source by full path.
    local dir="${TMPDIR:-/tmp}/tavcc-bench-snapshot"
    rm -rf "$dir"; mkdir -p "$dir"
    cp "$src" "$dir/t.c"
    (cd "$dir" && "$tavcc" /S2 "$@" t.c > out.lst 2>&1; echo "status $?" >> out.lst) || true
    cp "$dir/out.lst" "$snapshot/$name.lst"
    [ -f "$dir/t.o" ] && cp "$dir/t.o" "$snapshot/$name.o"
    [ -f "$dir/t.err" ] && cp "$dir/t.err" "$snapshot/$name.err"
    rm -rf "$dir"
  }
  for n in $sizes; do snap "$work/gen$n.c" "gen$n"; done
  # Every option set of the execution suite's models, on its programs.
  for f in "$root"/tests/exec/programs/*.c "$root"/examples/*.c; do
    b=$(basename "$f" .c)
    for m in Ms Mm Mc Ml; do
      snap "$f" "$b-$m" "/$m"
      snap "$f" "$b-$m-Ol-O" "/$m" /Ol- /O
    done
  done
  find "$root/tests/e2e" -name '*.c' | sort | while read -r f; do
    snap "$f" "e2e-$(echo "${f#"$root"/tests/e2e/}" | tr / _)"
  done
  echo "snapshot in $snapshot ($(ls "$snapshot" | wc -l) files)"
  exit 0
fi

if ! command -v tcc >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  { $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
      $SUDO apt-get install -y -qq tcc; } >/dev/null 2>&1 || true
fi

# measure NAME FILE command...: one run; sets cpu (seconds) and rss (KiB).
# /usr/bin/time -v gives the peak memory; it prints times in hundredths of a
# second only, too coarse for tcc, so the CPU time is the microsecond figure
# of the kernel's account of the child processes, read by a small runner.
measure() {
  local log; log=$(mktemp)
  local dir; dir=$(dirname "$2"); local out status
  out=$(cd "$dir" && python3 -c '
import resource, subprocess, sys
def used():  # a launcher may have run children in this process already
    u = resource.getrusage(resource.RUSAGE_CHILDREN)
    return u.ru_utime + u.ru_stime
before = used()
with open(sys.argv[1], "w") as log:
    r = subprocess.run(sys.argv[2:], stdout=subprocess.DEVNULL, stderr=log)
print(r.returncode, "%.6f" % (used() - before))' "$log" /usr/bin/time -v "${@:3}")
  status=${out%% *}; cpu=${out#* }
  if [ "$status" -ne 0 ]; then
    echo "bench.sh: $1 failed on $2 (status $status):" >&2
    grep -v '^\s' "$log" | head -5 >&2
    rm -f "$log"; exit 1
  fi
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$log")
  rm -f "$log"
}

compilers=(tavcc)
command -v gcc >/dev/null 2>&1 && compilers+=(gcc)
command -v tcc >/dev/null 2>&1 && compilers+=(tcc)

declare -A best peak
for n in $sizes; do
  f="$work/gen$n.c"
  for ((r = 0; r < repeat; r++)); do
    for c in "${compilers[@]}"; do
      case $c in
        tavcc) measure tavcc "$f" "$tavcc" /Q "gen$n.c" ;;
        # Objects go to files of their own: tcc removes its output before
        # writing it, and run as root would replace /dev/null with a file.
        gcc) measure gcc "$f" gcc -O0 -w -c "gen$n.c" -o "$work/gcc.o" ;;
        tcc) measure tcc "$f" tcc -w -c "gen$n.c" -o "$work/tcc.o" ;;
      esac
      k="$c,$n"
      if [ -z "${best[$k]:-}" ] || awk "BEGIN {exit !($cpu < ${best[$k]})}"; then
        best[$k]=$cpu
      fi
      if [ -z "${peak[$k]:-}" ] || [ "$rss" -gt "${peak[$k]}" ]; then peak[$k]=$rss; fi
    done
  done
done

echo "tavcc: $tavcc ($(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo '?'))"
echo "CPU seconds (user + system), fastest of $repeat; peak resident memory in MiB"
printf '%-7s %-6s %9s %12s %9s\n' lines cc seconds lines/s peak-MiB
for n in $sizes; do
  lines=$(wc -l < "$work/gen$n.c")
  for c in "${compilers[@]}"; do
    k="$c,$n"
    awk -v n="$lines" -v c="$c" -v t="${best[$k]}" -v m="${peak[$k]}" 'BEGIN {
      printf "%-7d %-6s %9.4f %12s %9.1f\n", n, c, t,
             (t > 0 ? sprintf("%d", n / t) : "-"), m / 1024 }'
  done
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }
echo
echo "Ratios (goals: gcc/tavcc >= 3; tavcc/tcc <= 1.5; doubling the lines at most 2.1 times the time; peak under 16 MiB at 40000 lines)"
prev=""
for n in $sizes; do
  line="$n lines:"
  [[ " ${compilers[*]} " == *" gcc "* ]] && line+=" gcc/tavcc $(ratio "${best[gcc,$n]}" "${best[tavcc,$n]}")"
  [[ " ${compilers[*]} " == *" tcc "* ]] && line+=" tavcc/tcc $(ratio "${best[tavcc,$n]}" "${best[tcc,$n]}")"
  if [ -n "$prev" ]; then
    line+=" time($n)/time($prev) $(ratio "${best[tavcc,$n]}" "${best[tavcc,$prev]}")"
    line+=" for $(ratio "$(wc -l < "$work/gen$n.c")" "$(wc -l < "$work/gen$prev.c")") times the lines"
  fi
  line+=" peak $(awk -v m="${peak[tavcc,$n]}" 'BEGIN {printf "%.1f", m / 1024}') MiB"
  echo "$line"
  prev=$n
done
