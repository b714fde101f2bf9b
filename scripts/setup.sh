#!/usr/bin/env bash
# Shared set-up: install what is missing, then configure and build.
# Usage: scripts/setup.sh BUILD_DIR [--target NAME]... [extra cmake arguments...]
# Without --target everything is built, one job per core.  The project's
# own builds treat warnings as errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1; shift
targets=()
while [ $# -gt 0 ] && [ "$1" = "--target" ]; do
  targets+=(--target "$2"); shift 2
done

need=()
for pkg in g++ cmake ninja-build bison libgtest-dev; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi

# Ninja's default runs more jobs than there are cores, and each compile of
# the larger sources takes much memory: a small machine runs out of it.
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S "$root" -B "$root/$build" -G Ninja -DTAVCC_WERROR=ON "$@" >/dev/null
cmake --build "$root/$build" -j "$jobs" "${targets[@]}"
