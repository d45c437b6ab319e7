#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test (with g++ and with clang), and
# clang-format for the style check (clang's runtime libraries bring libFuzzer and the sanitizers).
# As root it uses apt-get, otherwise sudo where it exists; without either it prints the line to run.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache mold clang libclang-rt-14-dev clang-format
  libbullet-dev libsdl2-dev libepoxy-dev libglm-dev libopenal-dev libopenal1 libsqlite3-dev
  nlohmann-json3-dev libstb-dev libcli11-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  libegl-dev libegl-mesa0 libgl1-mesa-dri libfreetype-dev fonts-dejavu-core
  libcurl4-openssl-dev libcpp-httplib-dev xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
echo "Installing the packages the game needs: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update && apt-get install -y --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
  sudo sh -c "DEBIAN_FRONTEND=noninteractive $line"
else
  echo "These packages are missing and this user cannot install them (not root, no sudo)." >&2
  echo "Ask an administrator to run:" >&2
  echo "  $line" >&2
  exit 1
fi
