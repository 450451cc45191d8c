#!/usr/bin/env bash
# Sets up a Debian 12 machine and builds Kestro from this checkout.
#   tools/setup.sh play [kestro options...]   build the release game and start it
#   tools/setup.sh test                       build the debug tree and run the whole test suite
# Missing apt packages are installed first (with sudo unless run as root).
set -euo pipefail

usage() { echo "usage: tools/setup.sh {play|test} [kestro options...]" >&2; exit 2; }
[[ $# -ge 1 ]] || usage
mode=$1
shift
[[ $mode == play || $mode == test ]] || usage

cd "$(dirname "${BASH_SOURCE[0]}")/.."

# The last line is what drawing without a display needs: SDL's offscreen video driver makes its GL
# context through EGL (libEGL.so.1 and Mesa's EGL vendor library) and draws with Mesa's llvmpipe;
# Xvfb gives the window tests a virtual screen, and desktop-file-validate checks the desktop entry.
packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev libbullet-dev
          libopenal-dev libsqlite3-dev libyaml-cpp-dev nlohmann-json3-dev libstb-dev libglm-dev
          libcurl4-openssl-dev libfmt-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth libgl1-mesa-dri libgl1 libegl1 libegl-mesa0 desktop-file-utils)

missing=()
for p in "${packages[@]}"; do
  [[ $(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true) == installed ]] || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "setup: installing ${missing[*]}"
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

jobs=$(nproc)
case $mode in
  play)
    cmake --preset release
    cmake --build build/release -j"$jobs" --target kestro
    exec build/release/app/kestro "$@"
    ;;
  test)
    export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    cmake --preset debug
    cmake --build build/debug -j"$jobs"
    exec ctest --test-dir build/debug --output-on-failure -j"$jobs"
    ;;
esac
