#!/usr/bin/env bash
# The checked-in operator coverage programs (programs/cv_*.c) are exactly
# what gen-coverage.py writes: a change to the generator must come with its
# programs, and no program may be edited by hand.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$here/gen-coverage.py" --write "$tmp"
status=0
for f in "$tmp"/*.c; do
    cmp -s "$f" "$here/programs/$(basename "$f")" || { echo "stale or missing: programs/$(basename "$f")"; status=1; }
done
for f in "$here"/programs/cv_*.c; do
    [ -e "$tmp/$(basename "$f")" ] || { echo "not written by gen-coverage.py: programs/$(basename "$f")"; status=1; }
done
exit $status
