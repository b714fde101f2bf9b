#!/usr/bin/env bash
# Builds tavcc (and tavdump, which shows the object it writes; not the test
# programs) and compiles the bundled example, showing what it prints and writes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" build --target tavcc --target tavdump
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/blink.c" "$work/"
cd "$work"
echo "\$ tavcc blink.c"
status=0
"$root/build/tavcc" blink.c || status=$?
echo "exit status: $status"
echo "files written:"
ls -l "$work" | sed -n '2,$p'
for f in "$work"/*.err; do [ -e "$f" ] && { echo "--- $(basename "$f")"; cat "$f"; }; done
if [ -x "$root/build/tavdump" ] && [ -e "$work/blink.o" ]; then
  echo "--- tavdump blink.o"
  "$root/build/tavdump" "$work/blink.o"
fi
exit "$status"
