#!/usr/bin/env bash
# Whole plays on every difficulty (autopilot, invulnerable, all six stages), checked four ways
# with the Release runner:
#   1. drawn and undrawn, the state checksum agrees at every stage end;
#   2. the recorded play verifies ok from its replay and ".sum" file;
#   3. the same replay with one byte flipped is caught (its sum no longer names it: a stale sum),
#      and the sum with one window's checksum changed is caught as a desync in that window;
#   4. a run in a folder holding score, start and replay files leaves every one byte-identical.
# Usage: scripts/verify-all.sh [--undrawn-only] [difficulty ...]   (default: 0 1 2 3)
# The drawn plays take minutes each; --undrawn-only skips check 1. ZENTRIGON_RUN names another
# runner binary.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
run="${ZENTRIGON_RUN:-$root/build/release/zentrigon-run}"
[ -d "$(dirname "$run")/data" ] || { echo "no data folder beside $run" >&2; exit 2; }
[ -x "$run" ] || { echo "build the Release runner first: cmake --build build/release --target zentrigon-run" >&2; exit 2; }
drawn=1
if [ "${1:-}" = "--undrawn-only" ]; then drawn=0; shift; fi
difficulties=("${@:-0 1 2 3}")
mkdir -p "$root/build"
work=$(mktemp -d "$root/build/verify-all.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
stage_ends() { grep '"event":"stage_end"' "$1" | sed 's/"frames":[0-9]*,//'; }
field() { sed -n "s/.*\"$2\":\([^,}]*\).*/\1/p" "$1"; }

for d in ${difficulties[@]}; do
    play=(--difficulty "$d" --input auto --invulnerable)
    "$run" "${play[@]}" --no-draw --record "$work/play$d.dat" >"$work/undrawn$d.txt"
    echo "difficulty $d undrawn: $(tail -1 "$work/undrawn$d.txt")"
    if [ "$drawn" = 1 ]; then
        "$run" "${play[@]}" >"$work/drawn$d.txt"
        echo "difficulty $d drawn:   $(tail -1 "$work/drawn$d.txt")"
        ends=$(stage_ends "$work/drawn$d.txt" | wc -l)
        if [ "$ends" -gt 0 ] && diff <(stage_ends "$work/drawn$d.txt") <(stage_ends "$work/undrawn$d.txt") >/dev/null; then
            echo "difficulty $d: drawn and undrawn agree at all $ends stage ends"
        else
            fail "difficulty $d: drawn and undrawn stage ends differ"
            diff <(stage_ends "$work/drawn$d.txt") <(stage_ends "$work/undrawn$d.txt") || true
        fi
    fi

    status=0
    "$run" --verify "$work/play$d.dat" >"$work/verify$d.txt" || status=$?
    echo "difficulty $d verify: $(cat "$work/verify$d.txt") exit $status"
    [ "$status" = 0 ] && [ "$(field "$work/verify$d.txt" ok)" = true ] || fail "difficulty $d: the recorded play does not verify"

    # One input byte flipped, well inside the play (the ship steps right, or does not): the sum
    # names the replay by its hash, so it is caught as stale at once.
    cp "$work/play$d.dat" "$work/flip$d.dat"
    cp "$work/play$d.dat.sum" "$work/flip$d.dat.sum"
    byte=$(od -An -tu1 -j 5000 -N1 "$work/play$d.dat" | tr -d ' ')
    printf "$(printf '\\%03o' $((byte ^ 0x04)))" | dd of="$work/flip$d.dat" bs=1 seek=5000 conv=notrunc 2>/dev/null
    status=0
    "$run" --verify "$work/flip$d.dat" >"$work/flip$d.txt" 2>/dev/null || status=$?
    echo "difficulty $d flipped byte 5000: $(cat "$work/flip$d.txt") exit $status"
    [ "$status" = 1 ] && [ "$(field "$work/flip$d.txt" reason)" = '"stale sum"' ] ||
        fail "difficulty $d: a flipped byte was not caught"

    # The sum of this very replay with its tenth window's checksum changed: a desync in that window.
    cp "$work/play$d.dat" "$work/window$d.dat"
    awk '/^windows / { $12 = ($12 ~ /^0/ ? "1" : "0") substr($12, 2) } { print }' "$work/play$d.dat.sum" \
        >"$work/window$d.dat.sum"
    status=0
    "$run" --verify "$work/window$d.dat" >"$work/window$d.txt" 2>/dev/null || status=$?
    echo "difficulty $d tenth window changed: $(cat "$work/window$d.txt") exit $status"
    [ "$status" = 1 ] && [ "$(field "$work/window$d.txt" first_desync_frame)" = 2701 ] ||
        fail "difficulty $d: a changed window was not caught where it is"
done

# A player's folder: the runner reads and writes none of it unless --records names it.
folder="$work/player"
mkdir "$folder"
for d in 0 1 2 3; do
    echo 123 >"$folder/score$d.dat"
    echo 2 >"$folder/start$d.dat"
done
cp "$work/play${difficulties[0]:0:1}.dat" "$folder/replay_normal.dat"
echo 0 >"$folder/soundon.txt"
before=$(cd "$folder" && sha256sum ./* | sort)
(cd "$folder" &&
    "$run" --input auto --invulnerable --no-draw --frames 20000 >/dev/null &&
    "$run" --flow --input auto --invulnerable --no-draw --frames 20000 >/dev/null &&
    "$run" --verify replay_normal.dat >/dev/null || true)
after=$(cd "$folder" && sha256sum ./* | sort)
if [ "$before" = "$after" ]; then
    echo "player's folder: $(ls "$folder" | wc -l) files byte-identical after a play, a whole-program run and a verify"
else
    fail "the runner changed the player's folder"
    diff <(echo "$before") <(echo "$after") || true
fi

[ "$failed" = 0 ] && echo "verify-all: all checks passed"
exit "$failed"
