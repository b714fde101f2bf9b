#!/usr/bin/env bash
# Builds tavcc (with tavdump, which shows the object it writes, and the
# linker and simulator; not the test programs), compiles the bundled example,
# examples/thermostat.c, showing what the compiler prints and writes, then
# links it and runs it on the simulator: the example checks its own results,
# and its exit status is 0 when they are right.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" build --target tavcc --target tavdump \
  --target tools/tavlink/tavlink --target tools/tavsim/tavsim --target runtime
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/thermostat.c" "$work/"
cd "$work"
echo "\$ tavcc thermostat.c"
status=0
"$root/build/tavcc" thermostat.c || status=$?
echo "exit status: $status"
echo "files written:"
ls -l "$work" | sed -n '2,$p'
for f in "$work"/*.err; do [ -e "$f" ] && { echo "--- $(basename "$f")"; cat "$f"; }; done
[ "$status" -eq 0 ] && [ -e thermostat.o ] || exit "$status"
if [ -x "$root/build/tavdump" ]; then
  echo "--- tavdump thermostat.o: its sections (the whole dump has $("$root/build/tavdump" thermostat.o | wc -l) lines)"
  "$root/build/tavdump" thermostat.o | grep '^section'
fi
echo "\$ tavlink -p zk121 -o thermostat.hex thermostat.o"
"$root/build/tools/tavlink/tavlink" -p zk121 -o thermostat.hex thermostat.o
# The timer the example samples with is simulated by a request every 500
# cycles; main's result is the simulator's status.
echo "\$ tavsim -p zk121 -i 500 thermostat.hex"
status=0
"$root/build/tools/tavsim/tavsim" -p zk121 -i 500 thermostat.hex || status=$?
echo "exit status: $status (0: the example's self-check passed)"
exit "$status"
