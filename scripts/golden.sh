#!/usr/bin/env bash
# The golden plays, tests/golden/plays.txt: a table of fixed plays ("play NAME RUNNER-OPTIONS")
# with what each must print (its stage ends and summary, without the timings). The test suite
# plays them all (Golden/GoldenPlays.*) and fails on any difference: every rule of play is pinned.
# Usage:
#   scripts/golden.sh            compare the runner's plays with the file (prints the differences)
#   scripts/golden.sh --write    rewrite the file from the runner's plays
# Rewrite only for an intended rule change: raise kRulesVersion (src/core/rules_version.h), run
# --write, set kPrintedRules and kGoldenPrints in tests/golden/golden_play_test.cpp to what
# GoldenFile.ChecksumsChangeOnlyWithTheRulesVersion then prints, and say in the commit which rule
# changed. To add a play, add its "play" line and run
# --write. ZENTRIGON_RUN names another runner (default: the Release one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
run="${ZENTRIGON_RUN:-$root/build/release/zentrigon-run}"
golden="$root/tests/golden"
file="$golden/plays.txt"
[ -x "$run" ] || { echo "build the Release runner first: cmake --build build/release --target zentrigon-run" >&2; exit 2; }
mode=check
[ "${1:-}" = "--write" ] && mode=write

rules=$(sed -n 's/^constexpr int kRulesVersion = \([0-9]*\);.*/\1/p' "$root/src/core/rules_version.h")
new=$(mktemp)
trap 'rm -f "$new"' EXIT
{
    # The header comment and the rules version, then every play with its output.
    sed -n '/^#/p; /^#/!q' "$file"
    echo "rules $rules"
    grep '^play ' "$file" | while read -r _ name args; do
        echo "play $name $args"
        # The runner's folder is this one (the plays' input files sit here); it writes nothing.
        (cd "$golden" && "$run" --no-draw $args 2>/dev/null) | sed 's/,"wall_s":[^}]*}/}/'
    done
} >"$new"
if [ "$mode" = write ]; then
    cp "$new" "$file"
    echo "wrote $file ($(grep -c '^play ' "$file") plays, rules $rules)"
elif diff -u "$file" "$new"; then
    echo "the golden plays match ($(grep -c '^play ' "$file") plays, rules $rules)"
else
    exit 1
fi
