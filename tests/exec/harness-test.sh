#!/usr/bin/env bash
# Checks run.sh's verdicts with stand-in tools: each fake program says in a
# comment how the compiler, linker and simulator treat it, so every outcome
# (pass, failed check, fault, build failure, expected failure, unexpected
# pass, restricted option sets) is produced on purpose and its report and
# exit status are checked.
set -u
here=$(cd "$(dirname "$0")" && pwd)
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
mkdir -p "$t/programs" "$t/bin"

# The compiler copies the program's "fake:" line into the object, or fails.
cat > "$t/bin/tavcc" <<'EOF'
#!/usr/bin/env bash
echo "$*" >> "$(dirname "$0")/../tavcc-args"
for a in "$@"; do case "$a" in -FO=*) out=${a#-FO=} ;; -*) ;; *) src=$a ;; esac; done
line=$(grep -o 'fake:.*' "$src")
case "$line" in *nocompile*) echo "$src(1) : error [100]: boom"; echo "Errors:    1"; exit 1 ;; esac
echo "$line" > "$out"
EOF
# The linker copies the object into the image, or fails; a "standin"
# program gets a map that lists a stand-in.
cat > "$t/bin/tavlink" <<'EOF'
#!/usr/bin/env bash
echo "$*" >> "$(dirname "$0")/../tavlink-args"
while [ $# -gt 0 ]; do case "$1" in -o) out=$2; shift 2 ;; -p) shift 2 ;; -s) shift ;; *) in=$1; shift ;; esac; done
if grep -q nolink "$in"; then echo "tavlink: error: undefined symbol 'x'" >&2; exit 1; fi
cp "$in" "$out"
if grep -q standin "$in"; then echo "standin FXM0808U 0x0030" > "${out%.hex}.map"; fi
EOF
# The simulator stops with the status the image names, or faults.
cat > "$t/bin/tavsim" <<'EOF'
#!/usr/bin/env bash
for a in "$@"; do img=$a; done
if grep -q fault "$img"; then echo "tavsim: fault: invalid word 0x0006 at 0x0040" >&2; exit 121; fi
n=$(sed -n 's/.*status \([0-9]*\).*/\1/p' "$img")
echo "tavsim: STOP at 0x0030: status $n" >&2
exit "$n"
EOF
chmod +x "$t"/bin/*

mk() { echo "/* fake: $2 */" > "$t/programs/$1.c"; }
mk pass "status 0"
mk check "status 7"
mk fault "fault"
mk nocompile "nocompile"
mk nolink "nolink"
mk xfail "status 3"
mk xpass "status 0"
printf '/* fake: status 0\n   exec-options: Ms_Ol-_* */\n' > "$t/programs/restricted.c"
cat > "$t/expected" <<'EOF'
# comment
xfail       waits for something
xpass       was broken
nolink      only some sets are expected to fail
EOF
sed -i 's|^nolink .*|nolink/M[sm]_*  the small and medium models|' "$t/expected"

failures=0
expect() {  # description, condition
    if ! eval "$2"; then
        echo "harness-test: FAILED: $1"
        failures=$((failures + 1))
    fi
}
run() {
    bash "$here/run.sh" --tavcc "$t/bin/tavcc" --tavlink "$t/bin/tavlink" --tavsim "$t/bin/tavsim" \
        --programs "$t/programs" --expected "$t/expected" "$@" > "$t/out" 2>&1
}
count() { grep -c -- "$1" "$t/out"; }

run
expect "a failure makes the whole run fail" "[ $? -eq 1 ]"
expect "16 passes of pass" "[ \$(count '^PASS  pass ') -eq 16 ]"
expect "a failed check is named" "[ \$(count '^FAIL check [A-Za-z_+-]*: check 7$') -eq 16 ]"
expect "a fault carries the simulator's message" \
    "[ \$(count '^FAULT fault .*invalid word 0x0006 at 0x0040 (status 121)') -eq 16 ]"
expect "a compile failure shows the compiler's message" \
    "[ \$(count '^FAIL nocompile .*compile: .*error \[100\]: boom') -eq 16 ]"
expect "an expected link failure in the listed sets" \
    "[ \$(count '^XFAIL nolink M[sm]_.*link: tavlink: error: undefined') -eq 8 ]"
expect "an unexpected link failure elsewhere" "[ \$(count '^FAIL nolink M[cl]_') -eq 8 ]"
expect "expected failures with their reason" \
    "[ \$(count '^XFAIL xfail .*check 3 (expected: waits for something)') -eq 16 ]"
expect "an unexpected pass asks for the list to shrink" \
    "[ \$(count '^XPASS xpass .*remove its line') -eq 16 ]"
expect "exec-options restrict the option sets" \
    "[ \$(count 'restricted') -eq 2 ] && [ \$(count '^PASS  restricted Ms_Ol-_O-\?$') -eq 2 ]"
expect "the optimised sets ask for every optimisation with /O, the others switch the optimisers off" \
    "grep -q -- '^-O -Ml -Ol+ ' '$t/tavcc-args' && grep -q -- '^-O- -Mc -Ol- ' '$t/tavcc-args' &&
     ! grep -q -- '-Ou+' '$t/tavcc-args'"
expect "the summary counts" "grep -q '^exec: 18 passed, 24 expected failures, 72 unexpected results$' '$t/out'"

run --only pass
expect "passes alone succeed" "[ $? -eq 0 ]"
run --only xfail
expect "expected failures alone succeed" "[ $? -eq 0 ]"
run --only xpass
expect "an unexpected pass alone fails" "[ $? -eq 1 ]"
run --only check
expect "a failed check alone fails" "[ $? -eq 1 ]"
run --only nosuch
expect "an unknown program is a usage error" "[ $? -eq 2 ]"

# A program that must not use the stand-ins fails when its map lists one,
# unless the suite runs with the stand-ins on purpose (tavlink --standins).
printf '/* fake: status 0 standin\n   exec-standins: none */\n' > "$t/programs/standins.c"
run --only standins
expect "a stand-in in the map fails a program that must not use one" \
    "[ $? -eq 1 ] && [ \$(count '^FAIL standins .*link: the map lists stand-ins: FXM0808U') -eq 16 ]"
rm -f "$t/tavlink-args"
run --only standins --standins
expect "--standins links with --standins and lets the stand-ins be" \
    "[ $? -eq 0 ] && [ \$(count '^PASS  standins') -eq 16 ] && [ \$(grep -c -- '--standins ' '$t/tavlink-args') -eq 16 ]"

if [ $failures -ne 0 ]; then
    echo "--- last run.sh output:"
    cat "$t/out"
    exit 1
fi
echo "harness-test: all verdicts as expected"
