#!/usr/bin/env bash
# Measures every routine of the math library on tavsim (not a test): its
# words and its cycles per call over the driver's edge and random operands,
# as the table in runtime/README.md gives them.
#
#   measure.sh BUILD-DIR [COUNT]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
count=${2:-200}
objs=("$build"/runtime/math/*.o)
for r in FXM0808U FXM0808S FXD0808U FXD0808S FXM1616U FXM1616S FXD1616U FXD1616S \
         FXM3232U FXM3232S FXD3232U FXD3232S FPA32 FPS32 FPM32 FPD32 \
         TAEQB32 TANEB32 TALTB32 TALEB32 TAGTB32 TAGEB32 \
         FLO0832U FLO0832S FLO1632U FLO1632S FLO3232U FLO3232S INT3208 INT3216 INT3232; do
  bash "$here/oracle.sh" --tavcc "$build/tavcc" --tavlink "$build/tools/tavlink/tavlink" \
    --tavsim "$build/tools/tavsim/tavsim" --work "$build/runtime/math/measure" \
    --count "$count" --measure "$r" "${objs[@]}"
done
