#!/usr/bin/env bash
# Rewrites every golden output from the current build (build/): the unit
# tests' listings and dumps under tests/unit/golden, and the expected
# listings (the stdout section) of the end-to-end cases that ask for one
# (args with /S):
#     bash scripts/refresh-golden.sh
# Read `git diff tests/unit/golden tests/e2e/cases` afterwards, as a reviewer
# would, before committing anything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake --build "$root/build" -j "$(nproc 2>/dev/null || echo 2)" --target genlayer_test objlayer_test genbranch_test genarith_sim_test genfloat_sim_test gzkopt_test optasm_sim_test e2e_runner
TAVCC_UPDATE_GOLDEN=1 "$root/build/tests/genlayer_test" --gtest_brief=1
TAVCC_UPDATE_GOLDEN=1 "$root/build/tests/objlayer_test" --gtest_brief=1
TAVCC_UPDATE_GOLDEN=1 "$root/build/tests/gzkopt_test" --gtest_brief=1
TAVCC_UPDATE_GOLDEN=1 "$root/build/tests/genbranch_test" --gtest_brief=1
TAVCC_UPDATE_GOLDEN=1 "$root/build/tests/optasm_sim_test" --gtest_brief=1 --gtest_filter='*EdgeCasesBeforeAndAfter'
TAVCC_UPDATE_GOLDEN=1 "$root/build/tests/genarith_sim_test" --gtest_brief=1 --gtest_filter='*Family'
TAVCC_UPDATE_GOLDEN=1 "$root/build/tests/genfloat_sim_test" --gtest_brief=1 --gtest_filter='*Listings'
# The end-to-end listing cases, one run each.
grep -rlE '^args:(.* )?/S( |$)' "$root/tests/e2e/cases" --include='*.case' | sort | while read -r case; do
    TAVCC_UPDATE_GOLDEN=1 TAVCC_E2E_CASE="$case" "$root/build/tests/e2e_runner" --gtest_brief=1
done
git -C "$root" status --short tests/unit/golden tests/e2e/cases
