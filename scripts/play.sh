#!/usr/bin/env bash
# Builds the game (Release) and starts it. Records are kept in the current folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DZENTRIGON_TESTS=OFF
cmake --build "$root/build/release" -j "$(nproc)" --target game
exec "$root/build/release/zentrigon"
