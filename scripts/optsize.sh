#!/usr/bin/env bash
# Words of code the optimisers remove over the execution suite's programs:
#     bash scripts/optsize.sh [--tavcc PATH] [--programs DIR]
# Compiles every program under each model and locals setting with the
# optimisers off ("/O-"), with the defaults (WREG and bank loads only), with
# "/Ob" and "/Ou" each alone, with both, and with "/O" (every optimisation
# on), and sums the code sections of the objects.
# A program counts only where it compiles under every one of these.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
tavcc=$root/build/tavcc
tavdump=$root/build/tavdump
programs=$root/tests/exec/programs
while [ $# -gt 0 ]; do
    case "$1" in
        --tavcc) tavcc=$2; tavdump=$(dirname "$2")/tavdump; shift 2 ;;
        --programs) programs=$2; shift 2 ;;
        *) echo "usage: optsize.sh [--tavcc PATH] [--programs DIR]" >&2; exit 2 ;;
    esac
done
for tool in "$tavcc" "$tavdump"; do
    [ -x "$tool" ] || { echo "optsize.sh: '$tool' is not built" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

names=("O-" "defaults" "Ob" "Ou" "Ob,Ou" "O")
declare -A total
for n in "${names[@]}"; do total[$n]=0; done

# Words of the code sections of one object.
words() {
    "$tavdump" "$1" | awk '
        /^section / { size = 0 }
        /s_size/ { size = $2 }
        /s_flags/ && /code/ { sum += size }
        END { print sum / 2 }'
}

printf '%-28s' "program/settings"
for n in "${names[@]}"; do printf '%10s' "$n"; done
echo
for src in "$programs"/*.c; do
    prog=$(basename "$src" .c)
    for model in Ms Mm Mc Ml; do
        for locals in Ol+ Ol-; do
            declare -A w=()
            ok=1
            for n in "${names[@]}"; do
                args=()
                if [ "$n" != defaults ]; then
                    IFS=, read -r -a opts <<< "$n"
                    for o in "${opts[@]}"; do args+=("-$o"); done
                fi
                obj=$work/$prog.o
                rm -f "$obj"
                if ! (cd "$work" && "$tavcc" "${args[@]}" "-$model" "-$locals" -P=zk121 "-FO=$obj" "$src") \
                        > /dev/null 2>&1 || [ ! -s "$obj" ]; then
                    ok=0
                    break
                fi
                w[$n]=$(words "$obj")
            done
            [ $ok -eq 1 ] || continue
            printf '%-28s' "$prog/$model/$locals"
            for n in "${names[@]}"; do
                printf '%10s' "${w[$n]}"
                total[$n]=$((total[$n] + w[$n]))
            done
            echo
        done
    done
done
printf '%-28s' "total"
for n in "${names[@]}"; do printf '%10s' "${total[$n]}"; done
echo
printf '%-28s' "removed against /O-"
for n in "${names[@]}"; do printf '%10s' "$((total[O-] - total[$n]))"; done
echo
