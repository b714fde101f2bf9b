#!/usr/bin/env bash
# Simulated instructions per second on a long-running loop.
# Usage: tools/tavsim/bench.sh [path/to/tavsim] [runs]
# Builds tavsim in build/ when no path is given.  The loop is shaped like
# compiled code: banked and unbanked operands, a 16-bit add, an indirect
# increment, a call with a skip inside, and three nested counted loops
# (about 183 million instructions).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
sim=${1:-}
runs=${2:-3}
if [ -z "$sim" ]; then
  cmake --build "$root/build" --target tavsim -j2 >/dev/null
  sim=$root/build/tools/tavsim/tavsim
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One Intel HEX data record of words at a word address.
record() {
  local addr=$(( $1 * 2 )); shift
  local n=$(( $# * 2 ))
  local sum=$(( n + (addr >> 8) + (addr & 255) ))
  local line
  line=$(printf ':%02X%04X00' "$n" "$addr")
  for w in "$@"; do
    local lo=$(( w & 255 )) hi=$(( w >> 8 ))
    line+=$(printf '%02X%02X' "$lo" "$hi")
    sum=$(( sum + lo + hi ))
  done
  printf '%s%02X\n' "$line" $(( (256 - (sum & 255)) & 255 ))
}

{
  record 0x0000 0xC028                        # GOTO start
  # start: MOVLW 0xD0 / MOVWF ALUSTA (FSR0 post-increments);
  # MOVLW 255 / MOVWF 0x1F
  record 0x0028 0xB0D0 0x0104 0xB0FF 0x011F
  # L3: MOVLW 200 / MOVWF 0x20; outer: CLRF 0x21, 1
  record 0x002C 0xB0C8 0x0120 0x2921
  # inner: MOVLW 0x30 / MOVWF FSR0; MOVFP 0x24, WREG / ADDWF 0x22, 1;
  # MOVFP 0x25, WREG / ADDWFC 0x23, 1
  record 0x002F 0xB030 0x0101 0x6A24 0x0F22 0x6A25 0x1123
  # INCF INDF0, 1; MOVPF INDF0, WREG; CALL sub; DECFSZ 0x21, 1 / GOTO inner
  record 0x0035 0x1500 0x400A 0xE040 0x1721 0xC02F
  # DECFSZ 0x20, 1 / GOTO outer; DECFSZ 0x1F, 1 / GOTO L3; STOP
  record 0x003A 0x1720 0xC02E 0x171F 0xC02C 0x0001
  # sub: RLCF 0x26, 1; BTFSC ALUSTA, 0; INCF 0x27, 1; RETURN
  record 0x0040 0x1B26 0x9804 0x1527 0x0002
  echo ':00000001FF'
} > "$work/bench.hex"

best=0
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$sim" "$work/bench.hex" 2> "$work/err" || true
  end=$(date +%s%N)
  count=$(sed -n 's/^tavsim: \([0-9]*\) instructions.*/\1/p' "$work/err")
  grep -q 'STOP at' "$work/err" || { cat "$work/err"; exit 1; }
  ns=$(( end - start ))
  rate=$(( count * 1000000000 / ns ))
  printf '%d instructions in %d.%03d s: %d instructions per second\n' \
    "$count" $(( ns / 1000000000 )) $(( ns / 1000000 % 1000 )) "$rate"
  [ "$rate" -gt "$best" ] && best=$rate
done
echo "best: $best simulated instructions per second"
