#!/usr/bin/env bash
# Runs the fuzzers, one job each, for a given time.
#   scripts/fuzz.sh [frontend|object|archive|diff|prog|all] [SECONDS]   (default: all, 60)
# frontend  libFuzzer on the compiler (preprocessor, parser, code generator
#           and object writer behind them), through the real driver
# object    libFuzzer on the object reader: tavdump's printer and the linker
# archive   libFuzzer on the library reader: the archive, its members as
#           objects, and the linker reading it as a library
# diff      the differential fuzzer of the code generator (fuzz/difffuzz.py)
# prog      random whole programs checked against the fuzzer's own interpreter
#           under every option set (fuzz/progfuzz.py), each finding reduced
# The libFuzzer targets are built with clang in build-fuzz/ (installed with
# apt-get when missing); their corpora grow in build-fuzz/corpus/, seeded from
# the project's C fixtures and from objects tavcc writes, and any input that
# fails lands in build-fuzz/findings/.  Exit status 0 when nothing was found;
# with FUZZ_DIFF_REPORT_ONLY=1 the differential fuzzer's findings are shown
# without changing it, and FUZZ_PROG_REPORT_ONLY=1 does the same for the
# program fuzzer.  FUZZ_PROG_WITHOUT lists the constructs the program
# fuzzer leaves out (progfuzz.py --list), by default those whose faults are
# known and open, so that its minute goes to new ones.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-all}
seconds=${2:-60}
case "$which" in frontend|object|archive|diff|prog|all) ;; *) echo "usage: $0 [frontend|object|archive|diff|prog|all] [SECONDS]" >&2; exit 2 ;; esac
case "$seconds" in ''|*[!0-9]*) echo "$0: SECONDS must be a number" >&2; exit 2 ;; esac

# The ordinary build: tavcc writes the object seeds, and the differential
# fuzzer runs the compiler, the linker and the simulator.
"$root/scripts/setup.sh" build --target tavcc --target tavlink --target tavsim --target runtime >/dev/null
tavcc=$root/build/tavcc tavlink=$root/build/tools/tavlink/tavlink tavsim=$root/build/tools/tavsim/tavsim

# clang and its libFuzzer runtime, installed only when a fuzz target cannot
# be linked without them.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
libfuzzer_works() {
    command -v clang++ >/dev/null &&
        printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' |
        clang++ -fsanitize=fuzzer,address,undefined -x c++ - -o "$probe/probe" 2>/dev/null
}
if [ "$which" != diff ] && [ "$which" != prog ] && ! libfuzzer_works; then
    echo "installing: clang libclang-rt-dev"
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq clang libclang-rt-dev >/dev/null
    libfuzzer_works || { echo "$0: clang cannot link a libFuzzer target" >&2; exit 1; }
fi

fuzzdir=$root/build-fuzz
found=0
seedsrc=(tests/e2e/cases tests/unit/fixtures tests/exec/programs examples)

# C sources: every .c file of the fixtures, and the .c/.h files that the
# end-to-end cases write.
c_seeds() {
    local out=$1 f n
    rm -rf "$out"; mkdir -p "$out"
    for d in "${seedsrc[@]}"; do
        find "$root/$d" -name '*.c' -exec cp {} "$out/" \;
    done
    while IFS= read -r f; do
        n=$(basename "$f" .case)
        awk -v base="$out/case-$n" '
            /^--- / { out = ""; if ($2 == "file" && $3 ~ /\.[ch]$/) out = base "-" (++k) ".c"; next }
            out != "" { print > out }' "$f"
    done < <(find "$root/tests/e2e/cases" -name '*.case')
}

run_libfuzzer() {  # target seed-dir
    local t=$1 seeds=$2 log
    mkdir -p "$fuzzdir/corpus/$t" "$fuzzdir/findings"
    log=$fuzzdir/fuzz-$t.log
    echo "== fuzz_$t for ${seconds}s (log: $log)"
    # Every input is checked for leaks: the reset between inputs frees what
    # an abandoned parse left on the parser's stacks.
    leaks=1
    # The compiler fuzzer goes past the internal failures known and open.
    if ASAN_OPTIONS=detect_leaks=$leaks TAVCC_FUZZ_OPEN_FAULTS=$root/fuzz/open-faults.txt \
        "$fuzzdir/fuzz/fuzz_$t" -detect_leaks=$leaks \
        -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -dict="$root/fuzz/tavcc.dict" \
        -print_final_stats=1 -artifact_prefix="$fuzzdir/findings/$t-" \
        "$fuzzdir/corpus/$t" "$seeds" "$root/fuzz/regress/$t" > "$log" 2>&1; then
        :
    else
        found=1
        echo "fuzz_$t found a fault:"
        grep -E 'ERROR|fuzz_frontend:|Assertion|SUMMARY|Test unit written' "$log" | head -20
    fi
    grep -E '^#[0-9]+.*(DONE|INITED)|^stat::number_of_executed_units|^stat::peak_rss_mb' "$log" | tail -4
    grep -E '^#[0-9]+' "$log" | tail -1 | sed 's/^/  last: /'
}

if [ "$which" = frontend ] || [ "$which" = object ] || [ "$which" = archive ] || [ "$which" = all ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$fuzzdir" -G Ninja -DTAVCC_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$fuzzdir" --target fuzz_frontend fuzz_object fuzz_archive -j2 >/dev/null
fi

if [ "$which" = archive ] || [ "$which" = all ]; then
    # The libraries the build made, and the regression corpus.
    mkdir -p "$fuzzdir/seeds/archive"
    cp "$root"/build/tools/lib/tavcc/*/*.a "$root"/fuzz/regress/archive/* "$fuzzdir/seeds/archive/"
    run_libfuzzer archive "$fuzzdir/seeds/archive"
fi

if [ "$which" = frontend ] || [ "$which" = all ]; then
    c_seeds "$fuzzdir/seeds/frontend"
    run_libfuzzer frontend "$fuzzdir/seeds/frontend"
fi

if [ "$which" = object ] || [ "$which" = all ]; then
    # Objects tavcc writes from the C seeds, under two memory models.
    c_seeds "$probe/c"
    mkdir -p "$fuzzdir/seeds/object"
    for src in "$probe"/c/*.c; do
        for model in Ms Ml; do
            obj=$fuzzdir/seeds/object/$(basename "$src" .c)-$model.o
            (cd "$probe" && SOURCE_DATE_EPOCH=0 "$tavcc" /Q /W1 "/$model" "/FO=$obj" "/FE=$probe/err" "$src" \
                >/dev/null 2>&1) || true
        done
    done
    run_libfuzzer object "$fuzzdir/seeds/object"
fi

if [ "$which" = diff ] || [ "$which" = all ]; then
    echo "== difffuzz for ${seconds}s"
    # Two option sets share the time: the small model with the optimisers,
    # the large one with automatic locals and without.
    half=$(( (seconds + 1) / 2 ))
    for opts in "-Ms -Ol+ -O" "-Ml -Ol- -O-"; do
        python3 "$root/fuzz/difffuzz.py" --tavcc "$tavcc" --tavlink "$tavlink" --tavsim "$tavsim" \
            --seconds "$half" --options "$opts" --out "$fuzzdir/findings/diff" ||
            [ "${FUZZ_DIFF_REPORT_ONLY:-}" = 1 ] || found=1
    done
fi

if [ "$which" = prog ] || [ "$which" = all ]; then
    echo "== progfuzz for ${seconds}s (findings: $fuzzdir/findings/prog)"
    without=${FUZZ_PROG_WITHOUT-$(sed -n 's/^\([a-z0-9]*\)\t.*/\1/p' "$root/fuzz/prog-open-faults.txt" | paste -sd, -)}
    python3 "$root/fuzz/progfuzz.py" --tavcc "$tavcc" --tavlink "$tavlink" --tavsim "$tavsim" \
        --seconds "$seconds" --without "$without" --out "$fuzzdir/findings/prog" ||
        [ "${FUZZ_PROG_REPORT_ONLY:-}" = 1 ] || found=1
fi

exit $found
