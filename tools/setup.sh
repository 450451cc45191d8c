#!/usr/bin/env bash
# Sets up a Debian 12 machine and builds Kestro from this checkout.
#   tools/setup.sh play [kestro options...]   build the release game and start it
#   tools/setup.sh test                       build the debug tree and run the whole test suite
#   tools/setup.sh sanitize                   build with AddressSanitizer and UBSan, run the engine
#                                             and framework suites and a scripted race (CI runs it)
# Missing apt packages are installed first (with sudo unless run as root).
set -euo pipefail

usage() { echo "usage: tools/setup.sh {play|test|sanitize} [kestro options...]" >&2; exit 2; }
[[ $# -ge 1 ]] || usage
mode=$1
shift
[[ $mode == play || $mode == test || $mode == sanitize ]] || usage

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
  sanitize)
    # Memory errors and undefined behaviour stop the run. Leak reports are off: the GL and sound
    # drivers the tests load leave allocations behind that are not ours to free.
    export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    cmake --preset asan
    cmake --build build/asan -j"$jobs" --target engine_tests framework_tests kestro
    build/asan/tests/engine_tests --gtest_brief=1
    build/asan/tests/framework_tests --gtest_brief=1
    # The first race as a new player plays it (the tutorial level): through the menu, a hold every
    # second, to the finish screen (about frame 2470), and the whole teardown after it.
    race=$(mktemp -d)
    trap 'rm -rf "$race"' EXIT
    {
      echo "200 tap 540 560"
      for ((f = 260; f < 2800; f += 60)); do echo "$f down 540 900"; echo "$((f + 16)) up 540 900"; done
    } > "$race/race.script"
    build/asan/app/kestro --headless --seed 2 --data-dir "$race" --frames 2800 --script "$race/race.script" \
      --trace "$race/trace.jsonl"
    grep -q '"event":"LevelFinished"' "$race/trace.jsonl" || { echo "sanitize: the scripted race did not finish" >&2; exit 1; }
    echo "sanitize: the engine and framework suites and a scripted race ran clean"
    ;;
esac
