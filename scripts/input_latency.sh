#!/usr/bin/env bash
# Key press to picture in the real window: starts a virtual X server (Xvfb), starts the game in a
# scratch folder, answers the start-up question, skips the opening to the title, then presses
# Down and Up in turn on the title's menu (50 presses unless said) and times each press with XTest
# to the first picture whose menu rows differ (scripts/key_latency.py grabs them as fast as the
# server answers). The title stands still but for the cursor, so the first change is the press
# being shown. Prints every press on stderr, then mean, p50, p99 and max in ms.
#
#   scripts/input_latency.sh [--game PATH] [--renderer auto|gpu|software] [--presses N] [--display :N]
#
# The renderer is the software one unless said. Needs Xvfb, xdotool, xwininfo, ImageMagick's
# import and python3 (apt-get install xvfb xdotool x11-utils imagemagick python3).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
game="$here/build/release/zentrigon"
renderer="software"
presses=50
display=":78"
while [ $# -gt 0 ]; do
    case "$1" in
        --game) game="$(realpath "$2")"; shift 2 ;;
        --renderer) renderer="$2"; shift 2 ;;
        --presses) presses="$2"; shift 2 ;;
        --display) display="$2"; shift 2 ;;
        *) sed -n '2,11p' "$0" >&2; exit 2 ;;
    esac
done
. "$here/scripts/xvfb_game.sh"
open_bench input_latency "$game" "$display" import python3
echo "renderer = $renderer" > options.txt
start_game_to_title "$game" || { echo "input_latency: the game did not reach the title" >&2; exit 1; }
sleep 1
grep -m 1 '^zentrigon:' game.err || echo 'no renderer line'
# The menu's rows, in window coordinates.
python3 "$here/scripts/key_latency.py" "$window" 200 300 240 150 --presses "$presses"
