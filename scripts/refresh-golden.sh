#!/usr/bin/env bash
# Rewrites the golden listings of the unit tests from the current build:
#     bash scripts/refresh-golden.sh
# Read `git diff tests/unit/golden` afterwards, as a reviewer would, before
# committing anything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake --build "$root/build" -j "$(nproc 2>/dev/null || echo 2)" --target genlayer_test objlayer_test genbranch_test genarith_sim_test genfloat_sim_test gzkopt_test optasm_sim_test
TAVCC_UPDATE_GOLDEN=1 "$root/build/tests/genlayer_test" --gtest_brief=1
TAVCC_UPDATE_GOLDEN=1 "$root/build/tests/objlayer_test" --gtest_brief=1
TAVCC_UPDATE_GOLDEN=1 "$root/build/tests/gzkopt_test" --gtest_brief=1
TAVCC_UPDATE_GOLDEN=1 "$root/build/tests/genbranch_test" --gtest_brief=1
TAVCC_UPDATE_GOLDEN=1 "$root/build/tests/optasm_sim_test" --gtest_brief=1 --gtest_filter='*EdgeCasesBeforeAndAfter'
TAVCC_UPDATE_GOLDEN=1 "$root/build/tests/genarith_sim_test" --gtest_brief=1 --gtest_filter='*Family'
TAVCC_UPDATE_GOLDEN=1 "$root/build/tests/genfloat_sim_test" --gtest_brief=1 --gtest_filter='*Listings'
git -C "$root" status --short tests/unit/golden
