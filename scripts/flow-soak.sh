#!/usr/bin/env bash
# Random-input whole-program runs: each flow plays from the opening with random input bytes
# (menus too) and its own records folder, then every replay the game saved there (the best
# plays' and every kept play's in replays/) must pass `--verify`. A saved replay that does not verify means a live play and its replay parted.
# Usage: scripts/flow-soak.sh [FLOWS] [FRAMES]    (default: 48 flows of 60000 frames)
#   ZENTRIGON_RUN names the runner (default: the Release one); ZENTRIGON_SOAK_KEEP a folder
#   that keeps the input and records of every flow whose replay failed, to play it again with
#   `zentrigon-run --flow --no-draw --input FILE --frames FRAMES --records DIR`.
# Exit status: 0 when every saved replay verifies, 1 otherwise, 2 when the runner is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
run="${ZENTRIGON_RUN:-$root/build/release/zentrigon-run}"
flows=${1:-48}
frames=${2:-60000}
[ -x "$run" ] || { echo "no runner at $run: build it first" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/zentrigon-soak.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Input bytes held for 1..20 frames each, from a seeded generator: flow N is the same every run.
random_input() {
    LC_ALL=C awk -v seed="$1" -v frames="$2" 'BEGIN {
        srand(seed)
        for (n = 0; n < frames;) {
            v = int(rand() * 256); hold = 1 + int(rand() * 20)
            for (k = 0; k < hold && n < frames; k++) { printf "%c", v; n++ }
        }
    }'
}

saved=0
verified=0
for seed in $(seq 1 "$flows"); do
    flow="$work/flow$seed"
    mkdir -p "$flow/records"
    random_input "$seed" "$frames" >"$flow/input.dat"
    "$run" --flow --no-draw --input "$flow/input.dat" --frames "$frames" --records "$flow/records" \
        >"$flow/run.txt" 2>&1 || { echo "flow $seed: the run failed: $(tail -1 "$flow/run.txt")"; exit 1; }
    failed=0
    for replay in "$flow"/records/replay_*.dat "$flow"/records/replays/*.dat; do
        [ -f "$replay" ] || continue
        saved=$((saved + 1))
        if verdict=$("$run" --verify "$replay" 2>&1); then
            verified=$((verified + 1))
        else
            failed=1
            echo "flow $seed: $(basename "$replay") does not verify: $verdict"
        fi
    done
    if [ "$failed" = 1 ] && [ -n "${ZENTRIGON_SOAK_KEEP:-}" ]; then
        mkdir -p "$ZENTRIGON_SOAK_KEEP"
        cp -r "$flow" "$ZENTRIGON_SOAK_KEEP/"
    fi
done
echo "$flows flows of $frames frames: $verified of $saved saved replays verify"
[ "$verified" = "$saved" ]
