#!/usr/bin/env bash
# How soon the game shows itself: starts a virtual X server (Xvfb), then starts the game (in a
# scratch folder, windowed, so no start-up question) several times and prints, for each start,
# the seconds until its window exists, until the title's first picture shows (the opening
# skipped by tapping Z from the moment the window opens) and until the title's menu is live (its
# logo builds for 70 frames first, reading no input, by the rules). Then the median of each.
# scripts/startup_probe.py does the timing, as fast as the X server answers.
#
#   scripts/startup_time.sh [--game PATH] [--renderer auto|gpu|software] [--runs N] [--display :N]
#
# Needs Xvfb, xdotool, xwininfo, ImageMagick's convert and python3 (apt-get install xvfb xdotool
# x11-utils imagemagick python3).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
game="$here/build/release/zentrigon"
renderer="auto"
runs=5
display=":79"
while [ $# -gt 0 ]; do
    case "$1" in
        --game) game="$(realpath "$2")"; shift 2 ;;
        --renderer) renderer="$2"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        --display) display="$2"; shift 2 ;;
        *) sed -n '2,10p' "$0" >&2; exit 2 ;;
    esac
done
. "$here/scripts/xvfb_game.sh"
open_bench startup_time "$game" "$display" convert python3
printf 'renderer = %s\nfullscreen = off\n' "$renderer" > options.txt
# The title's backdrop where nothing is ever drawn over it, with its colours from the data.
backdrop=()
for point in 20,20 620,20 20,250 600,120; do
    rgb="$(convert "$(dirname "$game")/data/space.dat" -crop "1x1+${point/,/+}" -depth 8 txt:- |
        sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | tail -n 1)"
    [ -n "$rgb" ] || { echo "startup_time: cannot read the title's backdrop" >&2; exit 1; }
    backdrop+=(--backdrop "$point,$rgb")
done
windows=()
titles=()
menus=()
for run in $(seq "$runs"); do
    line="$(python3 "$here/scripts/startup_probe.py" "${backdrop[@]}" -- "$game")" || exit 1
    echo "start $run: $line"
    set -- $line   # window A s, title picture B s, menu live C s
    windows+=("$2")
    titles+=("$6")
    menus+=("${10}")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
grep -m 1 '^zentrigon:' game.err || true
echo "median of $runs: window $(median "${windows[@]}") s, title picture $(median "${titles[@]}") s, menu live $(median "${menus[@]}") s"
