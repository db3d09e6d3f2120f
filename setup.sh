#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./setup.sh play    install what is missing, build Release, start the game
#   ./setup.sh test    install what is missing, build with sanitizers, run every test, then
#                      build the fuzz targets (clang) and run each for FUZZ_SECONDS (30)
#   ./setup.sh bench   install what is missing, build Release, run the benchmarks
# Extra arguments after `play` go to the game.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libsqlite3-dev nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev
  libsodium-dev
  libsdl2-dev libepoxy-dev libstb-dev fonts-dejavu-core libgl1-mesa-dri libegl-mesa0 libegl1
  xvfb xdotool imagemagick
  clang libclang-rt-14-dev
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "setup: installing ${missing[*]}"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "setup: these Debian packages are missing; install them with:"
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
}

jobs() { nproc 2>/dev/null || echo 2; }

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$(jobs)"
}

cmd=${1:-play}
shift || true
install_missing
case "$cmd" in
  play)
    build release
    exec ./build/release/src/app/wildscope "$@"
    ;;
  test)
    build asan
    # ASan's leak checker cannot run under ptrace-restricted sandboxes; leaks are checked where it can.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    ctest --preset asan -j "$(jobs)"
    build fuzz
    fuzz/run.sh
    ;;
  bench)
    build release
    ./build/release/bench/ws_bench "$@"
    ;;
  *)
    echo "usage: ./setup.sh play|test|bench [args]" >&2
    exit 2
    ;;
esac
