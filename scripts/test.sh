#!/usr/bin/env bash
# Builds tavcc and runs every test.  With --sanitize the build is made in
# build-san with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=build; extra=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build-san; extra=(-DTAVCC_SANITIZE=ON)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
"$root/scripts/setup.sh" "$build" "${extra[@]}"
cd "$root/$build"
ctest --output-on-failure -j2
