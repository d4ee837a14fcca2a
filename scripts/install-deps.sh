#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing.
#   --board   also those of the online board and its tests (HTTP, JSON, SQLite, PostgreSQL, curl, strace)
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libpng-dev libjpeg-dev
          libvorbis-dev libcairo2-dev fonts-dejavu-core libgtest-dev libbenchmark-dev scdoc)
if [ "${1:-}" = "--board" ]; then
  packages+=(libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpq-dev postgresql curl strace)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
export DEBIAN_FRONTEND=noninteractive
# Wait for another apt run (a second build on this machine) instead of failing at once.
lock=(-o DPkg::Lock::Timeout=600)
$sudo_cmd apt-get "${lock[@]}" update -qq
$sudo_cmd apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
