#!/usr/bin/env bash
# Checks one math-library routine against the simulator's native stand-in:
# compiles the driver for it, links it once alone (the linker supplies the
# stand-ins) and once with the library's objects, runs both on tavsim and
# compares everything the two runs write.
#
#   oracle.sh --tavcc T --tavlink L --tavsim S --work DIR [--count N] [--seed N]
#             [--measure] ROUTINE LIB.o...
#
# Exit status 0 when the outputs agree, 1 when they do not or a step fails.
# --seed starts the driver's random operands elsewhere (a longer campaign);
# --measure instead traces the library run and prints the routine's cycles
# per call, between its LCALL and its RETURN as mathlib.md counts them
# (fewest, mean, most), and its size in words from the map.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
count=""
seed=""
measure=0
while [ $# -gt 0 ]; do
  case "$1" in
    --tavcc) tavcc=$2; shift 2 ;;
    --tavlink) tavlink=$2; shift 2 ;;
    --tavsim) tavsim=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --count) count=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --measure) measure=1; shift ;;
    *) break ;;
  esac
done
routine=$1; shift
libs=("$@")

# MODE NBYTES RES COUNT of each routine (see driver.c).
case "$routine" in
  FXM0808U|FXM0808S) cfg="1 1 2 0" ;;
  FXD0808U|FXD0808S) cfg="1 1 3 0" ;;
  FXM1616U|FXM1616S) cfg="2 2 4 2000" ;;
  FXD1616U|FXD1616S) cfg="2 2 5 2000" ;;
  FXM3232U|FXM3232S) cfg="2 4 8 2000" ;;
  FXD3232U|FXD3232S) cfg="2 4 9 2000" ;;
  FLO0832U|FLO0832S) cfg="5 1 10 0" ;;
  FLO1632U|FLO1632S) cfg="2 2 10 2000" ;;
  FLO3232U|FLO3232S) cfg="2 4 10 3000" ;;
  INT3208) cfg="4 4 1 3000" ;;
  INT3216) cfg="4 4 2 3000" ;;
  INT3232) cfg="4 4 4 3000" ;;
  FPA32|FPS32|FPM32|FPD32) cfg="3 4 10 3000" ;;
  TAEQB32|TANEB32|TALTB32|TALEB32|TAGTB32|TAGEB32) cfg="3 4 11 2000" ;;
  *) echo "oracle.sh: no such routine: $routine" >&2; exit 1 ;;
esac
read -r mode nbytes res n <<<"$cfg"
[ -n "$count" ] && n=$count
# Tracing every 8-bit pair would take long: measure on edges and random ones.
[ "$measure" = 1 ] && [ "$mode" = 1 ] && { mode=2; n=${count:-1000}; }
defs=()
[ -n "$seed" ] && defs+=("/DSEED=$seed")

mkdir -p "$work"
work=$(cd "$work" && pwd)
drv="$work/$routine.o"
"$tavcc" /O /Q /W1 "/DROUTINE=$routine" "/DMODE=$mode" "/DNBYTES=$nbytes" "/DRES=$res" \
  "/DCOUNT=$n" "${defs[@]}" "$here/driver.c" "/FO=$drv" "/FE=$work/$routine.err" >/dev/null ||
  { echo "$routine: the driver does not compile:" >&2; cat "$work/$routine.err" >&2; exit 1; }
"$tavlink" --standins -o "$work/$routine-oracle.hex" "$drv"
"$tavlink" -o "$work/$routine-lib.hex" "$drv" "${libs[@]}"
if grep -q "^standin $routine " "$work/$routine-lib.map"; then
  echo "$routine: the library does not define it: the stand-in would run" >&2
  exit 1
fi
if ! grep -q "^standin $routine " "$work/$routine-oracle.map"; then
  echo "$routine: the oracle run has no stand-in for it" >&2
  exit 1
fi
if [ "$measure" = 1 ]; then
  start=$(awk -v r="$routine" '$1 == "symbol" && $2 == r { print $4, $5 }' "$work/$routine-lib.map")
  read -r addr words <<<"$start"
  addr=$(printf '%04x' "$addr")
  "$tavsim" -t -c 2000000000 "$work/$routine-lib.hex" 2>&1 >/dev/null |
    awk -v a="$addr" -v r="$routine" -v w="$((words))" '
      function hex(s,  i, v) { v = 0; for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1; return v }
      $2 == a && prev ~ /LCALL/ { split(prev, p); start = p[1]; ret = sprintf("%04x", hex(p[2]) + 1); next }
      ret != "" && $2 == ret {
        c = $1 - start - 4; n++; sum += c
        if (n == 1 || c < lo) lo = c
        if (c > hi) hi = c
        ret = ""
      }
      { prev = $0 }
      END { printf "%s: %d words, %d calls, cycles %d / %.0f / %d\n", r, w, n, lo, sum / n, hi }'
  exit 0
fi
run() {  # image, output
  local status=0
  "$tavsim" -c 2000000000 "$1" >"$2" 2>"$2.log" || status=$?
  if [ "$status" != 0 ] || ! grep -q "STOP at" "$2.log"; then
    echo "$routine: $1 did not end well (status $status):" >&2
    cat "$2.log" >&2
    exit 1
  fi
}
run "$work/$routine-oracle.hex" "$work/$routine-oracle.out"
run "$work/$routine-lib.hex" "$work/$routine-lib.out"
if ! cmp -s "$work/$routine-oracle.out" "$work/$routine-lib.out"; then
  at=$(cmp "$work/$routine-oracle.out" "$work/$routine-lib.out" | sed -n 's/.* byte \([0-9]*\),.*/\1/p' || true)
  echo "$routine: the library disagrees with the stand-in at byte ${at:-?} of the output" >&2
  from=$(( ${at:-1} > 24 ? ${at:-1} - 24 : 0 ))
  echo "oracle:" >&2
  od -A d -t x1 -j "$from" -N 48 "$work/$routine-oracle.out" >&2
  echo "library:" >&2
  od -A d -t x1 -j "$from" -N 48 "$work/$routine-lib.out" >&2
  exit 1
fi
echo "$routine: $(wc -c <"$work/$routine-oracle.out") bytes of output agree"
