#!/usr/bin/env bash
# How soon the game shows itself: starts a virtual X server (Xvfb), then starts the game (in a
# scratch folder, windowed, so no start-up question) several times and prints, for each start,
# the seconds until its window exists and until the title shows, the opening skipped by tapping Z
# from the moment the window opens. Then the median of each.
#
#   scripts/startup_time.sh [--game PATH] [--renderer auto|gpu|software] [--runs N] [--display :N]
#
# Needs Xvfb, xdotool, xwininfo and ImageMagick's import (apt-get install xvfb xdotool x11-utils
# imagemagick).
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
open_bench startup_time "$game" "$display" import
printf 'renderer = %s\nfullscreen = off\n' "$renderer" > options.txt
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'; }
windows=()
titles=()
for run in $(seq "$runs"); do
    start="$(now)"
    "$game" > game.out 2> game.err &
    app_pid=$!
    window=""
    for _ in $(seq 1000); do
        window="$(xwininfo -root -children | awk '/"ZENTRIGON"/ { print $1; exit }')"
        [ -n "$window" ] && break
        sleep 0.005
    done
    [ -n "$window" ] || { echo "startup_time: no window" >&2; exit 1; }
    opened="$(since "$start")"
    shown=""
    for _ in $(seq 500); do
        if on_title; then shown="$(since "$start")"; break; fi
        xdotool keydown z keyup z 2> /dev/null || true   # on the title it would start a play
    done
    [ -n "$shown" ] || { echo "startup_time: the title never showed" >&2; exit 1; }
    echo "start $run: window $opened s, title $shown s"
    windows+=("$opened")
    titles+=("$shown")
    stop "$app_pid"
    app_pid=""
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
grep -m 1 '^zentrigon:' game.err || true
echo "median of $runs: window $(median "${windows[@]}") s, title $(median "${titles[@]}") s"
