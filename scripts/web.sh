#!/usr/bin/env bash
# Builds the browser version of the game and serves it on 127.0.0.1.
#
#   ./scripts/web.sh              build (first run: libraries too, ~10 min on 2 cores) and serve
#   ./scripts/web.sh --port N     serve on port N (default 8080)
#   ./scripts/web.sh --build-only build, do not serve
#   ./scripts/web.sh --test       build, then run the headless Chromium test (web/test/)
#   ./scripts/web.sh --test --pace  the test, then a minute of stage 1 paced in the page
#
# Everything it makes lives in build/web/: the Debian source packages of SDL2, SDL2_mixer, zlib,
# libpng and libjpeg-turbo and their WebAssembly builds (made once, reused afterwards), the
# native baker's data, the game and the page (build/web/site).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web="$root/build/web"
port=8080
mode=serve
pace=()
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --build-only) mode=build; shift ;;
    --test) mode=test; shift ;;
    --pace) pace=(--pace); shift ;;
    *) echo "usage: $0 [--port N] [--build-only | --test [--pace]]" >&2; exit 2 ;;
  esac
done
jobs=${ZENTRIGON_JOBS:-$(nproc)}
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
export DEBIAN_FRONTEND=noninteractive

step() { echo "== $*"; }

# A build left running in the background is stopped with the script, however the script ends.
background=()
kill_tree() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do kill_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
stop_background() {
  local pid
  for pid in "${background[@]}"; do kill_tree "$pid"; done
}
trap stop_background EXIT
trap 'exit 130' INT TERM HUP

# ---- Debian packages: the native tool chain (for the baker), emscripten, Chromium for the test.
install_packages() {
  "$root/scripts/install-deps.sh"
  local missing=()
  for p in emscripten dpkg-dev python3 chromium; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # The test's driver comes from npm; Debian's nodejs ships without it (a Node from elsewhere
  # may bring its own npm, which then stays).
  [ "$mode" = test ] && ! command -v npm >/dev/null && missing+=(npm)
  if [ ${#missing[@]} -gt 0 ]; then
    step "installing ${missing[*]}"
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Waits for another apt run (a second build on this machine) instead of failing at once.
apt_get() { $sudo_cmd apt-get -o DPkg::Lock::Timeout=600 "$@"; }

# ---- Emscripten: Debian's 3.1.6 needs Debian's node modules on NODE_PATH and a writable cache
# (the shipped one is frozen). Configure checks that run a test program (libjpeg-turbo's type
# sizes) need node without its own fetch, which this emscripten's output would try for the .wasm.
set_up_emscripten() {
  export NODE_PATH=/usr/share/nodejs
  export EM_CACHE="$web/emcache"
  export EM_FROZEN_CACHE=0
  if [ ! -d "$EM_CACHE" ]; then
    mkdir -p "$web"
    cp -r /usr/share/emscripten/cache "$EM_CACHE.tmp"
    mv "$EM_CACHE.tmp" "$EM_CACHE"
  fi
}

# ---- Library sources from Debian, at the versions Debian 12 ships (the desktop build links the
# same ones, security updates included; zlib's only one mends minizip, which is not built),
# with Debian's own patches applied. A deb-src list is added when apt does not know these versions.
sources=(libsdl2=2.26.5+dfsg-1 libsdl2-mixer=2.6.2+dfsg-2 zlib=1:1.2.13.dfsg-1
         libpng1.6=1.6.39-2+deb12u6 libjpeg-turbo=1:2.1.5-2)

sources_known() {
  local pin
  for pin in "${sources[@]}"; do
    # grep reads to the end: with -q it would stop early and fail the pipe (pipefail)
    apt-cache showsrc "${pin%%=*}" 2>/dev/null | grep -x "Version: ${pin#*=}" >/dev/null || return 1
  done
}

fetch_sources() {
  local src="$web/src" stamp="$web/src/.fetched"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${sources[*]}" ]; then return; fi
  if ! sources_known; then
    step "adding a deb-src list for apt"
    local suite
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\nTypes: deb-src\nURIs: http://deb.debian.org/debian-security\nSuites: %s-security\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$suite" "$suite" "$suite" | $sudo_cmd tee /etc/apt/sources.list.d/zentrigon-src.sources >/dev/null
    apt_get update -qq
  fi
  step "fetching the library sources (${sources[*]})"
  # Everything lands in a fresh folder that replaces the old one only once every package has
  # unpacked, so a run stopped halfway fetches again next time.
  local fresh="$web/src.partial"
  rm -rf "$fresh"
  mkdir -p "$fresh"
  if ! (cd "$fresh" && apt-get source --download-only -qq "${sources[@]}" 2>&1 |
          grep -v '^W: Download is performed unsandboxed'; exit "${PIPESTATUS[0]}"); then
    echo "fetching the library sources failed; a pinned version may have left the archive" >&2
    echo "('apt-cache showsrc NAME' lists the current ones; the pins are at the top of $0)" >&2
    exit 1
  fi
  local pin name dsc
  for pin in "${sources[@]}"; do
    name=${pin%%=*}
    dsc=$(ls "$fresh/${name}_"*.dsc 2>/dev/null | head -n1)
    [ -n "$dsc" ] || { echo "no source package for $name was fetched" >&2; exit 1; }
    (cd "$fresh" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null) ||
      { echo "unpacking $dsc failed" >&2; exit 1; }
  done
  # New sources build the libraries anew.
  rm -rf "$src" "$web/sysroot" "$web/lib-build"
  mv "$fresh" "$src"
  echo "${sources[*]}" >"$stamp"
}

src_dir() { ls -d "$web/src/$1"-*/ | head -n1; }

# One static WebAssembly library: configure and build with emcmake into $web/sysroot, once.
build_library() {
  local name="$1" dir="$2"
  shift 2
  local stamp="$web/sysroot/.$name"
  [ -f "$stamp" ] && return
  step "building $name for WebAssembly (once; log in $web/logs/$name.log)"
  mkdir -p "$web/logs" "$web/sysroot"
  local b="$web/lib-build/$name"
  rm -rf "$b"
  {
    emcmake cmake -S "$dir" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$web/sysroot" \
      -DCMAKE_PREFIX_PATH="$web/sysroot" -DCMAKE_FIND_ROOT_PATH="$web/sysroot" -DBUILD_SHARED_LIBS=OFF \
      "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" "$@" &&
    cmake --build "$b" -j "$jobs" &&
    cmake --install "$b"
  } >"$web/logs/$name.log" 2>&1 || { tail -n 30 "$web/logs/$name.log"; echo "building $name failed" >&2; exit 1; }
  touch "$stamp"
}

# zlib's own CMake insists on a shared library too; its few files are simply compiled.
build_zlib() {
  local stamp="$web/sysroot/.zlib" dir b
  [ -f "$stamp" ] && return
  step "building zlib for WebAssembly (once)"
  dir=$(src_dir zlib)
  b="$web/lib-build/zlib"
  rm -rf "$b"
  mkdir -p "$b" "$web/sysroot/include" "$web/sysroot/lib"
  # The sources are compiled from a copy beside the configured zconf.h: zlib.h includes
  # "zconf.h" from its own folder first, where the source tree's unconfigured one would be.
  cp "$dir"/*.c "$dir"/*.h "$b/"
  # As zlib's own configure does on a system with unistd.h and stdarg.h.
  sed -e '/^#ifdef HAVE_UNISTD_H.* may be/s/def HAVE_UNISTD_H\(.*\) may be/ 1\1 was/' \
      -e '/^#ifdef HAVE_STDARG_H.* may be/s/def HAVE_STDARG_H\(.*\) may be/ 1\1 was/' "$dir/zconf.h.in" >"$b/zconf.h"
  local objects=()
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
           uncompr zutil; do
    emcc -O2 -I"$b" -c "$b/$f.c" -o "$b/$f.o"
    objects+=("$b/$f.o")
  done
  emar rcs "$web/sysroot/lib/libz.a" "${objects[@]}"
  cp "$b/zlib.h" "$b/zconf.h" "$web/sysroot/include/"
  touch "$stamp"
}

build_libraries() {
  # SDL2's configuration alone takes minutes; it runs beside the three image libraries.
  build_library sdl2 "$(src_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF &
  local sdl_job=$!
  background+=("$sdl_job")
  build_zlib
  build_library libpng "$(src_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$web/sysroot"
  build_library libjpeg "$(src_dir libjpeg-turbo)" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
  wait "$sdl_job" || exit 1
  background=()
  build_library sdl2_mixer "$(src_dir libsdl2-mixer)" -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2_DIR="$web/sysroot/lib/cmake/SDL2"
}

# ---- The baked data comes from the native baker (the same art and sound as the desktop game).
bake_data() {
  step "baking the data with the native baker"
  cmake -S "$root" -B "$web/native" -DCMAKE_BUILD_TYPE=Release -DZENTRIGON_TESTS=OFF -DZENTRIGON_BENCH=OFF >/dev/null
  cmake --build "$web/native" -j "$jobs" --target bake_data
}

build_game() {
  step "building the game for the web"
  emcmake cmake -S "$root/web" -B "$web/game" -DCMAKE_BUILD_TYPE=Release -DWEB_SYSROOT="$web/sysroot" \
    -DWEB_DATA="$web/native/data" -DWEB_SITE="$web/site" >/dev/null
  cmake --build "$web/game" -j "$jobs"
}

# The headless Chromium test drives the page with playwright-core from npm (installed once;
# 1.61 is the last version that runs on Debian 12's Node 18) and replays the browser's play in
# the native runner.
driver=playwright-core@1.61.1
run_test() {
  local node_dir="$web/node/$driver"
  if [ ! -f "$node_dir/.installed" ]; then
    step "installing $driver from npm (once)"
    rm -rf "$node_dir"
    npm install --silent --no-audit --no-fund --prefix "$node_dir" "$driver"
    touch "$node_dir/.installed"
  fi
  cmake --build "$web/native" -j "$jobs" --target zentrigon-run
  # The page served by the score board, when the board can be built here (its packages:
  # scripts/install-deps.sh --board).
  local board=()
  if cmake --build "$web/native" --target help | grep 'zentrigon-board$' >/dev/null; then
    cmake --build "$web/native" -j "$jobs" --target zentrigon-board
    board=("--board=$web/native/zentrigon-board")
  else
    echo "(zentrigon-board is not built here: the uploads are not tested; scripts/install-deps.sh --board)"
  fi
  step "testing the page in headless Chromium"
  NODE_PATH="$node_dir/node_modules" node "$root/web/test/browser_test.js" "${pace[@]}" "${board[@]}" "$web/site" \
    "$web/test-out" "$web/native/zentrigon-run"
}

serve() {
  echo
  echo "ZENTRIGON is served at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$web/site"
}

install_packages
set_up_emscripten
fetch_sources
build_libraries
bake_data
build_game
case "$mode" in
  serve) serve ;;
  test) run_test ;;
  build) echo "the page is in $web/site" ;;
esac
