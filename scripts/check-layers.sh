#!/usr/bin/env bash
# The layer check: a file under src/ includes only headers of its own layer or a lower one, the
# folders of one layer never include each other in a circle, and SDL, SDL_mixer, libpng and
# libjpeg are included only in src/platform/. Prints every breach and exits 1 when there is one.
# Usage: scripts/check-layers.sh [SRC-DIR]   (default: the project's src/)
#
#   6 app/      main, start-up, the game flow
#   5 scenes/   title, opening, dialogue, score screen, ending, demo, options screen
#   4 stage/    loader, script and scroll, the stage frame, drawing, the whole-state checksum
#   3 player/ enemies/ enemy_shots/ bosses/
#   2 records/  score, progress and replay files and sums, the ten best, options, the replay byte
#   1 core/     the session record, lists, math, rng, spawn, effects, rank, sheets, sound rules, frame end
#   0 platform/ the SDL edge only
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/.." && pwd)/src}
[ -d "$src" ] || { echo "no source folder $src" >&2; exit 2; }

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
# One pass over every include line: "path:line:text".
report=$(grep -rnH -E '^[[:space:]]*#[[:space:]]*include' --include='*.cpp' --include='*.h' --include='*.inc' "$src" |
    LC_ALL=C awk -v prefix="$src/" -v edges="$edges" '
    BEGIN {
        rank["platform"] = 0; rank["core"] = 1; rank["records"] = 2
        rank["player"] = 3; rank["enemies"] = 3; rank["enemy_shots"] = 3; rank["bosses"] = 3
        rank["stage"] = 4; rank["scenes"] = 5; rank["app"] = 6
    }
    {
        path = substr($0, length(prefix) + 1)
        split(path, part, ":"); rel = part[1]; line = part[2]
        text = substr(path, length(rel) + length(line) + 3)
        folder = rel; sub(/\/.*/, "", folder)
        if (!(folder in rank)) {
            if (!(folder in told)) print rel ": the folder " folder "/ has no layer (give it one in scripts/check-layers.sh)"
            told[folder] = 1; next
        }
        header = text; sub(/^[^<"]*[<"]/, "", header); sub(/[>"].*$/, "", header)
        base = header; sub(/^.*\//, "", base)
        if (header ~ /(^|\/)SDL/ || base ~ /^(png|pngconf|jpeglib|jerror|jconfig|jmorecfg)\.h$/) {
            if (folder != "platform") print rel ":" line ": <" header "> outside platform/ (SDL, libpng and libjpeg stay at the edge)"
            next
        }
        if (text !~ /"/ || header !~ /\//) next   # a system header, or one beside the file
        target = header; sub(/\/.*/, "", target)
        if (target == folder || !(target in rank)) next
        if (rank[target] > rank[folder])
            print rel ":" line ": includes " header ", of layer " rank[target] " (" target "/) above its own " rank[folder] " (" folder "/)"
        else
            print folder " " target > edges
    }')
breaches=0
breach() {
    echo "layers: $*"
    breaches=$((breaches + 1))
}
while IFS= read -r b; do [ -n "$b" ] && breach "$b"; done <<<"$report"

# Folders of one layer may use each other, but never in a circle.
if ! loop=$(sort -u "$edges" | tsort 2>&1 >/dev/null); then
    breach "the folders include each other in a circle: $(tr '\n' ' ' <<<"$loop")"
fi

if [ "$breaches" -gt 0 ]; then
    echo "layers: $breaches breach(es)"
    exit 1
fi
echo "layers: every include of $src keeps to its layer"
