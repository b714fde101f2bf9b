#!/usr/bin/env bash
# Which rules of the instruction-selection grammar (codegen/zk16.rules) the
# test suite ever selects.  Builds the tree (build/), runs the whole ctest
# suite (execution programs under every option set, end-to-end cases,
# examples, unit tests) with TAVCC_RULE_LOG set, so that every compilation
# appends the numbers of the rules its reductions used, then prints the
# number of rules selected and every rule never selected.  The rules are
# listed by the grammar's own generator (rulegen --list), twins expanded.
#
# Usage: scripts/rule-usage.sh [--log FILE] [--no-run] [--selected] [-- CTEST-ARGS...]
#   --log FILE   keep the record in FILE (default: a temporary file); a
#                record made by hand works too:
#                TAVCC_RULE_LOG=FILE build/tavcc x.c, then --no-run --log FILE
#   --no-run     only read an existing record (with --log)
#   --selected   list the rules selected instead of those never selected
#   CTEST-ARGS   passed to ctest, e.g. -R exec/ to run a part of the suite
# Exit status 0, or 1 when the build or the record fails (a failing test
# does not: the report is about selection, the suite judges results).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
log="" run=1 selected=0 ctest_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --log) log=$2; shift 2 ;;
        --no-run) run=0; shift ;;
        --selected) selected=1; shift ;;
        --) shift; ctest_args=("$@"); break ;;
        *) echo "usage: rule-usage.sh [--log FILE] [--no-run] [--selected] [-- CTEST-ARGS...]" >&2; exit 2 ;;
    esac
done
if [ -z "$log" ]; then
    [ "$run" = 1 ] || { echo "rule-usage.sh: --no-run needs --log" >&2; exit 2; }
    log=$(mktemp); trap 'rm -f "$log"' EXIT
fi
if [ "$run" = 1 ]; then
    "$root/scripts/setup.sh" build >/dev/null || exit 1
    : > "$log"
    (cd "$root/build" && TAVCC_RULE_LOG="$log" ctest -j2 "${ctest_args[@]}" >/dev/null 2>&1)
fi
[ -s "$log" ] || { echo "rule-usage.sh: no rule was recorded in $log" >&2; exit 1; }

# Every rule of the grammar: number, left-hand side and pattern.
[ -x "$root/build/rulegen" ] || "$root/scripts/setup.sh" build --target rulegen >/dev/null || exit 1
"$root/build/rulegen" --list "$root/codegen/zk16.rules" "$root/frontend/pcode.h" |
    sort -t"$(printf '\t')" -k1,1 > "$log.all" || exit 1
tr ' ' '\n' < "$log" | grep -E '^[0-9]+$' | sort -u > "$log.used"
total=$(wc -l < "$log.all")
used=$(cut -f1 "$log.all" | comm -12 - "$log.used" | wc -l)
echo "rules in the grammar: $total"
echo "rules selected in the record: $used"
echo "rules never selected: $((total - used))"
if [ "$selected" = 1 ]; then
    echo "rules selected:"
    join -t"$(printf '\t')" "$log.all" "$log.used" | sort -n | awk -F'\t' '{ printf "  %-5s %s\n", $1, $2 }'
else
    join -t"$(printf '\t')" -v1 "$log.all" "$log.used" | sort -n | awk -F'\t' '{ printf "  %-5s %s\n", $1, $2 }'
fi
rm -f "$log.all" "$log.used"
