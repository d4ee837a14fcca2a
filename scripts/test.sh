#!/usr/bin/env bash
# Builds the test configuration (Debug, AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --board
cmake -S "$root" -B "$root/build/test" -DCMAKE_BUILD_TYPE=Debug -DZENTRIGON_SANITIZE=ON -DZENTRIGON_BENCH=OFF \
      -DZENTRIGON_BOARD=ON
jobs=${ZENTRIGON_JOBS:-$(nproc)}
cmake --build "$root/build/test" -j "$jobs"
cd "$root/build/test"
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ctest --output-on-failure -j "$jobs"
