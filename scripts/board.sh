#!/usr/bin/env bash
# Builds the game, its runner and zentrigon-board (Release, in build/release), then starts the board
# on 127.0.0.1 with an SQLite file. Options after the script's own go to the board:
#   ./scripts/board.sh                      # http://127.0.0.1:8032/, board.sqlite in build/release
#   ./scripts/board.sh --port 9000 --db /srv/board.sqlite --workers 4
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --board
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DZENTRIGON_BOARD=ON
cmake --build "$root/build/release" -j "${ZENTRIGON_JOBS:-$(nproc)}" --target zentrigon-board
cd "$root/build/release"
exec ./zentrigon-board --host 127.0.0.1 --db board.sqlite "$@"
