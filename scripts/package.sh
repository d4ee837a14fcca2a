#!/usr/bin/env bash
# Builds the Debian packages: build/package/zentrigon_<version>_<arch>.deb (the game and its
# runner) and zentrigon-board_<version>_<arch>.deb (the score board, which needs the game's
# package for its verifier and data), a Release build for /usr with Debian's hardening flags,
# stripped, their library dependencies found by dpkg-shlibdeps, and checks them with lintian (any
# error fails the script).
#
#   scripts/package.sh [--no-lint]
#
# Installs what it needs with apt-get: the build's packages (scripts/install-deps.sh), dpkg-dev
# and file for cpack, and lintian. Then: sudo apt-get install ./build/package/zentrigon_*.deb
# (and ./build/package/zentrigon-board_*.deb for a board)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lint=1
case "${1:-}" in
  "") ;;
  --no-lint) lint=0 ;;
  *) sed -n '2,12p' "$0" >&2; exit 2 ;;
esac

"$root/scripts/install-deps.sh" --board
needs=(dpkg-dev file)
[ "$lint" = 1 ] && needs+=(lintian)
missing=()
for p in "${needs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  lock=(-o DPkg::Lock::Timeout=600)
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get "${lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's own compiler and linker flags (hardening included), as a Debian package build has them;
# no compiler signature in the binaries (the stripped programs keep no .comment section).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS) -fno-ident"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) -fno-ident"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CFLAGS CXXFLAGS LDFLAGS

build="$root/build/package"
jobs=${ZENTRIGON_JOBS:-$(nproc)}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DZENTRIGON_TESTS=OFF -DZENTRIGON_BENCH=OFF -DZENTRIGON_BOARD=ON
cmake --build "$build" -j "$jobs"
rm -f "$build"/zentrigon_*.deb "$build"/zentrigon-board_*.deb
(cd "$build" && cpack -G DEB)
status=0
for deb in "$build"/zentrigon_*.deb "$build"/zentrigon-board_*.deb; do
  echo "package: $deb"
  dpkg-deb --field "$deb" Package Version Section Installed-Size Depends
  if [ "$lint" = 1 ]; then
    echo "lintian:"
    # --fail-on error: warnings are reported (or overridden with a reason in the package).
    if lintian --info --display-info --fail-on error "$deb"; then echo "lintian: no errors"; else status=1; fi
  fi
done
exit $status
