#!/usr/bin/env bash
# The installed game, as a player's desktop and a packager see it: this build installed into a
# staging folder (DESTDIR) and moved to another prefix; every file in its place; the desktop entry
# and the metainfo valid; the data found from the prefix; an installed game's records only in the
# player's XDG folders (a real play in a virtual X server), the runner's --records unchanged, no
# home and an unusable folder said on stderr; with the score board built, the board's files, its
# systemd unit and the moved board verifying a play.
#
#   tests/install/install_test.sh BUILD_DIR
#
# Installs what it checks with (desktop-file-utils, appstream, xvfb, xdotool) with apt-get when
# they are missing.
set -uo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/zentrigon-install-XXXXXX)
xvfb_pid=""
game_pid=""
board_pid=""
finish() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$board_pid" ] && kill "$board_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

passed=0
failed=0
check() {   # check WHAT COMMAND...: counts the command's success
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $what"
  fi
}
# Every file under a folder, relative to it, sorted, one a line.
files_under() { [ -d "$1" ] && (cd "$1" && find . -type f | sed 's|^\./||' | sort); }
same() { [ "$1" = "$2" ] || { echo "  got:      $(echo $1)"; echo "  expected: $(echo $2)"; return 1; }; }

# ---- the checkers ---------------------------------------------------------------------------
needs=()
command -v desktop-file-validate >/dev/null || needs+=(desktop-file-utils)
command -v appstreamcli >/dev/null || needs+=(appstream)
command -v Xvfb >/dev/null || needs+=(xvfb)
command -v xdotool >/dev/null || needs+=(xdotool)
if [ ${#needs[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo -n"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get -o DPkg::Lock::Timeout=600 update -qq &&
    $sudo_cmd apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${needs[@]}" >/dev/null ||
    { echo "install_test: cannot install ${needs[*]}"; exit 1; }
fi

# ---- the staged install, moved to another prefix ----------------------------------------------
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
app_id=$(sed -n 's/^Icon=//p' "$build/packaging/"*.desktop)
DESTDIR="$work/stage" cmake --install "$build" >/dev/null || { echo "install_test: the install failed"; exit 1; }
mv "$work/stage$prefix" "$work/moved"
p="$work/moved"

check "the game and the runner in games/" test -x "$p/games/zentrigon" -a -x "$p/games/zentrigon-run"
check "the baked data in share/games/zentrigon" \
  same "$(files_under "$p/share/games/zentrigon")" "$(files_under "$build/data" | grep -v '^\.baked$')"
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$p/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  # A PNG's width and height are the 4-byte numbers at offset 16 and 20.
  check "the ${size} px icon is ${size} x ${size}" \
    same "$(od -An -tu4 --endian=big -j16 -N8 "$icon" 2>/dev/null | tr -s ' ')" " $size $size"
done
check "the scalable icon" grep -q '<svg' "$p/share/icons/hicolor/scalable/apps/$app_id.svg"
check "the desktop entry, icons and metainfo share one id" \
  test -f "$p/share/applications/$app_id.desktop" -a -f "$p/share/metainfo/$app_id.metainfo.xml"
check "the metainfo names that id and its desktop entry" \
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$p/share/metainfo/$app_id.metainfo.xml"
for page in zentrigon zentrigon-run; do
  check "the man page $page(6)" sh -c "zcat '$p/share/man/man6/$page.6.gz' | grep -q '^\\.TH \"$page\" \"6\"'"
done
check "the documents" test -f "$p/share/doc/zentrigon/README.md" -a -f "$p/share/doc/zentrigon/copyright" \
  -a -f "$p/share/doc/zentrigon/changelog.gz"
for shot in $(sed -n 's|.*<image[^>]*>.*/\([^/]*\.png\)</image>|\1|p' "$p/share/metainfo/$app_id.metainfo.xml"); do
  check "the metainfo's screenshot $shot is installed" test -s "$p/share/doc/zentrigon/screenshots/$shot"
done
check "desktop-file-validate" desktop-file-validate "$p/share/applications/$app_id.desktop"
check "appstreamcli validate" appstreamcli validate --no-net --pedantic "$p/share/metainfo/$app_id.metainfo.xml"

# ---- the runner from the moved prefix -----------------------------------------------------------
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
mkdir -p "$work/run" "$work/home" "$work/rec"
run_in() { (cd "$work/run" && HOME="$work/home" "$p/games/zentrigon-run" "$@"); }
check "the runner finds the data from its prefix" sh -c "cd '$work/run' && '$p/games/zentrigon-run' --input idle --no-draw --frames 60 >/dev/null"
# Fire tapped every other frame: through the opening and the title into a NORMAL play, to its end.
for _ in $(seq 6000); do printf '\x10\x00'; done >"$work/taps"
run_in --flow --input "$work/taps" --no-draw --frames 12000 --records "$work/rec" >/dev/null
check "the runner's --records folder holds a play's records" test -f "$work/rec/score1.dat" -a -f "$work/rec/replay_normal.dat"
check "the runner leaves the working directory and the home alone" \
  same "$(files_under "$work/run")$(files_under "$work/home")" ""
mv "$p/share/games/zentrigon" "$p/share/games/away"
run_in --input idle --no-draw --frames 60 >/dev/null 2>"$work/broken.err"
status=$?
mv "$p/share/games/away" "$p/share/games/zentrigon"
check "without data the runner exits with 1" same "$status" 1
check "the broken install names both folders it looked in" \
  sh -c "grep -qF '$p/games/data' '$work/broken.err' && grep -qF '$p/share/games/zentrigon' '$work/broken.err'"

# ---- the score board, when this build has it ---------------------------------------------------
# Its files in their place, its unit valid, and the moved board finding the runner and the data
# from its prefix: a play recorded by the installed runner is uploaded and verified.
if [ -x "$build/zentrigon-board" ]; then
  check "the board in games/" test -x "$p/games/zentrigon-board"
  check "the man page zentrigon-board(6)" \
    sh -c "zcat '$p/share/man/man6/zentrigon-board.6.gz' | grep -q '^\.TH \"zentrigon-board\" \"6\"'"
  check "the board's documents" test -f "$p/share/doc/zentrigon-board/copyright" -a -f "$p/share/doc/zentrigon-board/changelog.gz"
  unit="$p/lib/systemd/system/zentrigon-board.service"
  check "the board's systemd unit runs the installed board" grep -qx "ExecStart=$prefix/games/zentrigon-board .*" "$unit"
  if command -v systemd-analyze >/dev/null; then
    # Checked where it now lies (systemd-analyze looks for the program the unit names).
    sed "s|$prefix/games/zentrigon-board|$p/games/zentrigon-board|" "$unit" >"$work/zentrigon-board.service"
    check "systemd-analyze verify of the board's unit" \
      same "$(systemd-analyze verify --man=no "$work/zentrigon-board.service" 2>&1; echo "exit $?")" "exit 0"
  fi
  board_port=$((21000 + $$ % 4000))
  while (exec 3<>"/dev/tcp/127.0.0.1/$board_port") 2>/dev/null; do board_port=$((board_port + 1)); done
  # The unit's own command line, its state folder and port moved to scratch ones.
  mkdir -p "$work/state"
  command_line=$(sed -n 's/^ExecStart=//p' "$unit" | sed -e "s|$prefix/games/|$p/games/|" \
    -e "s|/var/lib/zentrigon-board|$work/state|" -e "s|--port 8032|--port $board_port|")
  (cd "$work/state" && exec env TMPDIR="$work/state" $command_line --workers 1 >"$work/board.log" 2>&1) &
  board_pid=$!
  for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$board_port/api/stats" && break; sleep 0.1; done
  run_in --input fire --no-draw --record "$work/board-play.dat" >/dev/null
  run_in --submit "http://127.0.0.1:$board_port" "$work/board-play.dat" --name INSTALLED --wait 60 >"$work/submit.out" 2>&1
  check "the installed board verifies a play of the installed runner" same "$?" 0
  kill "$board_pid" 2>/dev/null
  wait "$board_pid" 2>/dev/null
  board_pid=""
  check "the board's store lies in its state folder" test -f "$work/state/board.sqlite"
  [ "$failed" -gt 0 ] && { echo "--- the board said:"; cat "$work/board.log" "$work/submit.out"; }
fi

# ---- the installed game: what it says at start ------------------------------------------------
# Started without a display driver it runs its opening until stopped: long enough to have
# chosen its folders and checked its data.
start_game() {   # start_game ERR_FILE ENV...: 124 (still running after 5 s) when it started
  local err=$1
  shift
  (cd "$work/run" && env "$@" timeout 5 "$p/games/zentrigon" >/dev/null 2>"$err")
}
start_game "$work/home.err" HOME="$work/home"
check "the installed game starts from its prefix" same "$?" 124
check "a start saves nothing" same "$(files_under "$work/run")$(files_under "$work/home")" ""
start_game "$work/nohome.err" -u HOME
check "no home: one line says the records stay in the working directory" \
  same "$(grep -c 'records stay in the working directory' "$work/nohome.err")" 1
echo "a file" >"$work/blocker"
start_game "$work/blocked.err" HOME="$work/home" XDG_DATA_HOME="$work/blocker"
check "a folder that cannot be made is said" \
  grep -qF "records cannot be kept: $work/blocker/zentrigon: Not a directory" "$work/blocked.err"

# ---- a real play in a virtual X server: the records land in the XDG folders only --------------
unset SDL_VIDEODRIVER
player="$work/player"
mkdir -p "$player/.config/zentrigon" "$work/cwd"
echo "fullscreen = off" >"$player/.config/zentrigon/options.txt"   # no start-up question
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
# (Leak reports of the X and D-Bus libraries are not the game's: not asked for here.)
(cd "$work/cwd" && exec env HOME="$player" ASAN_OPTIONS=detect_leaks=0 "$p/games/zentrigon" >"$work/play.out" 2>"$work/play.err") &
game_pid=$!
records="$player/.local/share/zentrigon"
# Z held 150 ms every second: skips the opening, starts a game at the title's first items, fires
# until the ship is lost; the play end saves its new best. (Without a window manager the keys go
# to the window under the pointer: the game's, the only one.)
for _ in $(seq 400); do
  ls "$records"/score?.dat "$records"/replay_*.dat.sum "$records/scores.txt" >/dev/null 2>&1 && break
  kill -0 "$game_pid" 2>/dev/null || break
  xdotool keydown z
  sleep 0.15
  xdotool keyup z
  sleep 0.85
done
sleep 1
xdotool keydown F12   # a screenshot goes with the records too
sleep 0.15
xdotool keyup F12
sleep 1
xdotool key Escape
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null
game_pid=""
saved=$(files_under "$records")
check "a play's score, replay, sum and ten best land in the XDG data folder" \
  sh -c "echo '$saved' | grep -q '^score[0-3]\.dat$' && echo '$saved' | grep -q '^replay_[a-z]*\.dat\.sum$' && echo '$saved' | grep -qx scores.txt"
check "F12's screenshot lands in the XDG data folder" sh -c "echo '$saved' | grep -q '^screenshot-.*\.png$'"
check "the records folder is the player's alone" same "$(stat -c %a "$records" 2>/dev/null)" 700
check "nothing else in the home, nothing in the working directory" \
  same "$(files_under "$player" | grep -v '^\.local/share/zentrigon/' | grep -v '^\.config/zentrigon/options\.txt$')$(files_under "$work/cwd")" ""
[ "$failed" -gt 0 ] && { echo "--- the game said:"; cat "$work/play.err"; }

echo "install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
