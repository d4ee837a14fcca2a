#!/usr/bin/env bash
# The game's CPU use in a real window without a GPU, as players on virtual machines, remote
# desktops and old laptops see it. Starts a virtual X server (Xvfb: no GPU, OpenGL on the CPU),
# starts the real game in a scratch folder, answers the start-up question (Escape: windowed),
# skips the opening, sits on the title, then starts a NORMAL play and plays a scripted minute of
# stage 1 with xdotool, and prints the game's CPU use (percent of one core) on the title and in
# play, and its peak memory on the title and over the whole run. With --starfighter it then
# plays a minute of Starfighter (Debian's "starfighter", an unrelated shooter: its first
# mission, fire held, the same weaving) in the same X server for comparison.
#
#   scripts/cpu_compare.sh [--game PATH] [--renderer auto|gpu|software] [--starfighter]
#                          [--title-seconds N] [--play-seconds N] [--display :N] [--shots DIR]
#
# --shots DIR saves a picture of the screen (ImageMagick's import) on the title, in play and in
# Starfighter's play, to see that the script played what it measured.
#
# Needs Xvfb, xdotool, xwininfo and ImageMagick's import (scripts/install-deps.sh does not install
# them: apt-get install xvfb xdotool x11-utils imagemagick). The game is build/release/zentrigon unless --game says otherwise.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
game="$here/build/release/zentrigon"
renderer=""
starfighter=0
title_seconds=10
play_seconds=60
display=":77"
shots=""
while [ $# -gt 0 ]; do
    case "$1" in
        --game) game="$(realpath "$2")"; shift 2 ;;
        --renderer) renderer="$2"; shift 2 ;;
        --starfighter) starfighter=1; shift ;;
        --title-seconds) title_seconds="$2"; shift 2 ;;
        --play-seconds) play_seconds="$2"; shift 2 ;;
        --display) display="$2"; shift 2 ;;
        --shots) mkdir -p "$2"; shots="$(realpath "$2")"; shift 2 ;;
        *) sed -n '2,13p' "$0" >&2; exit 2 ;;
    esac
done
. "$here/scripts/xvfb_game.sh"
open_bench cpu_compare "$game" "$display" import

# CPU time (user + system) of a process in clock ticks, all its threads together.
cpu_ticks() {
    local stat
    stat="$(cat "/proc/$1/stat")"
    stat="${stat##*) }"   # the fields after the command name
    set -- $stat
    echo $(( ${12} + ${13} ))
}
hz="$(getconf CLK_TCK)"
# Percent of one core the process used over the next $2 seconds, while $3 (a command) runs.
measure() {
    local pid="$1" seconds="$2" before after start end
    before="$(cpu_ticks "$pid")"
    start="$(date +%s.%N)"
    "${@:3}"
    end="$(date +%s.%N)"
    after="$(cpu_ticks "$pid")"
    awk -v t="$((after - before))" -v hz="$hz" -v s="$start" -v e="$end" \
        'BEGIN { printf "%.1f%% of a core over %.0f s", 100 * t / hz / (e - s), e - s }'
}
memory() { awk '/VmHWM/ { peak = $2 } /VmRSS/ { now = $2 } END { printf "%.0f MB at most, %.0f MB now", peak / 1024, now / 1024 }' "/proc/$1/status"; }
shot() { [ -z "$shots" ] || import -window root "$shots/$1.png" 2> /dev/null || true; }

idle() {
    sleep "$(awk -v s="$1" 'BEGIN { print s / 2 }')"
    shot zentrigon-title
    sleep "$(awk -v s="$1" 'BEGIN { print s / 2 }')"
}
# Fire ($3) held throughout; the ship weaves up and down and now and then forward and back.
scripted_play() {
    local end=$((SECONDS + $1)) step=0 fire="$3"
    xdotool keydown "$fire"
    while [ $SECONDS -lt $end ]; do
        case $((step % 8)) in
            0 | 1) press Up ;;
            2 | 3) press Down ;;
            4) press Right ;;
            5) press Left ;;
            6) press Down ;;
            7) press Up ;;
        esac
        sleep 0.35
        step=$((step + 1))
        [ $step = 10 ] && shot "$2"
    done
    xdotool keyup "$fire"
    shot "$2-end"
}

# ---- the game ----------------------------------------------------------------------------
cd "$work"
# The first new game ever offers the pages on how to play: this play goes straight to the stage.
echo "how_to_play_offered = yes" > options.txt
[ -n "$renderer" ] && echo "renderer = $renderer" >> options.txt
start_game_to_title "$game" || { echo "cpu_compare: the game did not reach the title" >&2; exit 1; }
sleep 1
title="$(measure "$app_pid" "$title_seconds" idle "$title_seconds")"
title_memory="$(memory "$app_pid")"
press z          # new game
sleep 0.5
press z          # NORMAL
sleep 5          # loading picture and the stage title
play="$(measure "$app_pid" "$play_seconds" scripted_play "$play_seconds" zentrigon-play z)"
memory="$(memory "$app_pid")"
echo "$(grep -m 1 '^zentrigon:' game.err || echo 'no renderer line')"
echo "zentrigon title: $title"
echo "zentrigon play:  $play"
echo "zentrigon memory on the title: $title_memory"
echo "zentrigon memory: $memory"
press Escape      # quits
stop "$app_pid"
app_pid=""

# ---- Starfighter, for comparison -----------------------------------------------------------
[ "$starfighter" = 1 ] || exit 0
sf="$(command -v starfighter || echo /usr/games/starfighter)"
[ -x "$sf" ] || { echo "cpu_compare: starfighter is not installed (apt-get install starfighter)" >&2; exit 1; }
"$sf" > starfighter.out 2>&1 &
app_pid=$!
window="$(wait_window 'Project: Starfighter"')" || { echo "cpu_compare: Starfighter's window never opened" >&2; exit 1; }
xdotool windowfocus --sync "$window" 2> /dev/null || true
sleep 5
press Return     # skips the intro to the main menu
sleep 1.5
press Return     # start a new game
sleep 1.5
press Return     # start game (easy)
sleep 3
press Escape     # skips the story
sleep 3
press Return     # leaves the mission briefing
sleep 3
play="$(measure "$app_pid" "$play_seconds" scripted_play "$play_seconds" starfighter-play ctrl)"
echo "starfighter play: $play"
echo "starfighter memory: $(memory "$app_pid")"
