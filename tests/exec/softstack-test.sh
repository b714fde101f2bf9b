#!/usr/bin/env bash
# The software stack under automatic locals: the linker adds up the frames
# that the objects record along the calls and refuses a stack too small for
# the worst case; where recursion makes the depth unknown it says so in the
# map, and the simulator faults when the stack pointer leaves the stack
# (a too-small stack once wrapped onto the core registers in silence).
# Usage: softstack-test.sh TAVCC TAVLINK TAVSIM
set -u
tavcc=$1 tavlink=$2 tavsim=${3:-}
[ -n "$tavsim" ] || { echo "softstack: no tavsim in this build"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
cp "$here"/softstack/*.c "$t"/
cd "$t" || exit 1
for p in chain deep; do
    "$tavcc" /Ol- "$p.c" > "$p.cc.txt" 2>&1 || { cat "$p.cc.txt"; fail "$p: does not compile"; }
done

# name | program | linker options | link status | link says | map says | run status | run says
cases=(
"chain-fits|chain||0||^stackdepth 0x34$|0|tavsim: STOP"
"chain-s34|chain|-s 34|1|-s 34 is too small: the software stack needs 52 bytes for frames (main -> a -> b -> c -> d)|||"
"chain-s52|chain|-s 52|0||^section .stack udata 0x[0-9A-F]* 0x35$|0|tavsim: STOP"
"deep-fits|deep||0||^# the software stack's depth is unknown (recursion: sum -> sum)|0|tavsim: STOP"
"deep-s40|deep|-s 40|0||^stackdepth unknown$|122|tavsim: fault: software-stack overflow at 0x[0-9a-f]* in sum: the stack pointer would be 0x[0-9a-f]*, outside"
)
for c in "${cases[@]}"; do
    IFS='|' read -r name prog lopts lstatus lsays msays rstatus rsays <<< "$c"
    # shellcheck disable=SC2086
    "$tavlink" $lopts -o "$name.hex" "$prog.o" > "$name.link.txt" 2>&1
    st=$?
    [ "$st" = "$lstatus" ] || { fail "$name: tavlink status $st, not $lstatus"; cat "$name.link.txt"; continue; }
    if [ -n "$lsays" ] && ! grep -q -- "$lsays" "$name.link.txt"; then
        fail "$name: tavlink does not say '$lsays'"; cat "$name.link.txt"
    fi
    [ "$st" = 0 ] || continue
    if [ -n "$msays" ] && ! grep -q -- "$msays" "$name.map"; then
        fail "$name: the map does not say '$msays'"; grep -v '^symbol' "$name.map"
    fi
    "$tavsim" -c 2000000 "$name.hex" > "$name.run.txt" 2>&1
    st=$?
    [ "$st" = "$rstatus" ] || { fail "$name: tavsim status $st, not $rstatus"; cat "$name.run.txt"; continue; }
    if [ -n "$rsays" ] && ! grep -q -- "$rsays" "$name.run.txt"; then
        fail "$name: tavsim does not say '$rsays'"; cat "$name.run.txt"
    fi
done
[ "$fails" = 0 ] && echo "softstack: all cases passed"
exit $((fails > 0))
