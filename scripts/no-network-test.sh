#!/usr/bin/env bash
# The game opens no network socket unless a board address is set: the real game for a few seconds
# (opening and title, dummy video and sound) and the runner's whole program flow through a play,
# each under strace. Local kernel sockets (netlink, for controller hot-plug) are not the network.
#   scripts/no-network-test.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/test}" && pwd)
command -v strace >/dev/null || { echo "no-network-test: strace is not installed" >&2; exit 2; }
work=$(mktemp -d /tmp/zentrigon-no-network.XXXXXX)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
trace="-f -qq -e trace=socket,connect,sendto,sendmsg"
(cd "$work" && timeout -s INT 8 strace $trace -o "$work/game.trace" "$build/zentrigon" >/dev/null 2>&1) || true
mkdir -p "$work/records"
strace $trace -o "$work/runner.trace" "$build/zentrigon-run" --flow --input auto --frames 4000 --no-draw \
  --records "$work/records" >/dev/null
status=0
for t in game runner; do
  [ -s "$work/$t.trace" ] || [ "$t" = runner ] || { echo "FAIL: $t did not run under strace"; status=1; continue; }
  calls=$(grep -E 'socket\(AF_INET|socket\(AF_INET6|connect\(|sendto\(.*AF_INET' "$work/$t.trace" || true)
  if [ -n "$calls" ]; then echo "FAIL: the $t opened the network:"; echo "$calls"; status=1
  else echo "ok: the $t opened no network socket ($(grep -c 'socket(' "$work/$t.trace" || true) local socket(s))"; fi
done
[ $status = 0 ] && echo "no-network: 2 passed, 0 failed" || echo "no-network: failed"
exit $status
