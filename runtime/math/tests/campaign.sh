#!/usr/bin/env bash
# A longer oracle campaign than the test suite's (not a test): every routine
# with random operands runs over SEEDS seeds of COUNT operand sets each.
#
#   campaign.sh BUILD-DIR [SEEDS] [COUNT] [ROUTINE...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seeds=${2:-16}
count=${3:-60000}
shift $(( $# < 3 ? $# : 3 ))
routines=("$@")
[ ${#routines[@]} -gt 0 ] || routines=(FXM1616U FXM1616S FXD1616U FXD1616S FXM3232U FXM3232S
  FXD3232U FXD3232S FPA32 FPS32 FPM32 FPD32 TAEQB32 TANEB32 TALTB32 TALEB32 TAGTB32 TAGEB32
  FLO1632U FLO1632S FLO3232U FLO3232S INT3208 INT3216 INT3232)
objs=("$build"/runtime/math/*.o)
failed=0
for r in "${routines[@]}"; do
  for s in $(seq 1 "$seeds"); do
    bash "$here/oracle.sh" --tavcc "$build/tavcc" --tavlink "$build/tools/tavlink/tavlink" \
      --tavsim "$build/tools/tavsim/tavsim" --work "$build/runtime/math/campaign" \
      --count "$count" --seed "$((s * 2654435761 % 4294967295))ul" "$r" "${objs[@]}" ||
      failed=1
  done
done
exit $failed
