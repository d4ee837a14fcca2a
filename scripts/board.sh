#!/usr/bin/env bash
# Builds the game, its runner and zentrigon-board (Release, in build/release), then starts the board
# on 127.0.0.1 with an SQLite file. When the browser build is there (build/web/site, made by
# scripts/web.sh) the board serves it under /play/, and a play in that page uploads to the board;
# --web builds it first (the first time takes minutes). Options after the script's own go to the board:
#   ./scripts/board.sh                      # http://127.0.0.1:8032/, board.sqlite in build/release
#   ./scripts/board.sh --web                # the browser build too, at http://127.0.0.1:8032/play/
#   ./scripts/board.sh --port 9000 --db /srv/board.sqlite --workers 4
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site="$root/build/web/site"
if [ "${1:-}" = "--web" ]; then
  shift
  "$root/scripts/web.sh" --build-only
fi
"$root/scripts/install-deps.sh" --board
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DZENTRIGON_BOARD=ON
cmake --build "$root/build/release" -j "${ZENTRIGON_JOBS:-$(nproc)}" --target zentrigon-board
web=()
[ -f "$site/index.html" ] && web=(--web "$site")
cd "$root/build/release"
exec ./zentrigon-board --host 127.0.0.1 --db board.sqlite "${web[@]}" "$@"
