# Shared by the scripts that drive the real game in a virtual X server (cpu_compare.sh,
# input_latency.sh, startup_time.sh): source it, then call open_bench.

# Ends a process we started: asked first, made to after two seconds (a game may take SIGTERM
# as a request it can ignore).
stop() {
    kill "$1" 2> /dev/null || return 0
    for _ in $(seq 20); do kill -0 "$1" 2> /dev/null || return 0; sleep 0.1; done
    kill -9 "$1" 2> /dev/null || true
}
# Starts Xvfb on display $1 (its log in $2), exports DISPLAY and waits for it; sets xvfb_pid.
start_xvfb() {
    Xvfb "$1" -screen 0 1024x768x24 -nolisten tcp > "$2" 2>&1 &
    xvfb_pid=$!
    export DISPLAY="$1"
    for _ in $(seq 50); do xdotool getdisplaygeometry > /dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}
# A key held for about 150 ms: the game reads its input once a frame.
press() {
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
}
wait_window() {   # the id of the first top-level window whose name holds $1
    for _ in $(seq 300); do
        local id
        id="$(xwininfo -root -children | awk -v name="\"$1" 'index($0, name) { print $1; exit }')"
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
# The red, green and blue of one pixel of a window.
pixel() {
    import -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2> /dev/null |
        sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | tail -n 1
}
# Whether the game window $window shows the title: its logo's light blue letters and the white
# stem of the E in NEW GAME.
on_title() {
    set -- $(pixel "$window" 260 80) $(pixel "$window" 281 290)
    [ $# = 6 ] && [ "$1" -le 130 ] && [ "$2" -ge 160 ] && [ "$3" -ge 230 ] && [ "$4" -ge 240 ] && [ "$5" -ge 240 ] &&
        [ "$6" -ge 240 ]
}
# Starts the game (already in its scratch folder, output in game.out and game.err), answers the
# start-up question (Escape: windowed) and skips the opening (Z, which does nothing while the
# sounds load or the title's logo builds) until the title shows. Sets app_pid and window.
start_game_to_title() {
    "$1" > game.out 2> game.err &
    app_pid=$!
    local box
    box="$(wait_window 'フルスクリーン')" || { echo "no start-up question" >&2; return 1; }
    xdotool windowfocus --sync "$box" 2> /dev/null || true
    press Escape
    window="$(wait_window 'ZENTRIGON"')" || { echo "the game window never opened" >&2; return 1; }
    xdotool windowfocus --sync "$window" 2> /dev/null || true
    for _ in $(seq 60); do on_title && return 0; press z; sleep 2; done
    echo "the title never showed" >&2
    return 1
}

# The common start of those scripts: $1 names the script in its messages, $2 is the game, $3 the
# display, the rest the tools it needs. Checks the tools and the game, makes a scratch folder
# ($work, removed at exit with the game and the X server), starts Xvfb and goes into $work.
open_bench() {
    local name="$1" game="$2" display="$3" tool
    shift 3
    for tool in Xvfb xdotool xwininfo "$@"; do
        command -v "$tool" > /dev/null || { echo "$name: $tool is missing" >&2; exit 1; }
    done
    [ -x "$game" ] || { echo "$name: no game at $game (build it first)" >&2; exit 1; }
    work="$(mktemp -d)"
    xvfb_pid=""
    app_pid=""
    trap close_bench EXIT
    start_xvfb "$display" "$work/xvfb.log" || { echo "$name: Xvfb did not start" >&2; exit 1; }
    cd "$work"
}
close_bench() {
    [ -n "$app_pid" ] && stop "$app_pid"
    [ -n "$xvfb_pid" ] && stop "$xvfb_pid"
    rm -rf "$work"
}
