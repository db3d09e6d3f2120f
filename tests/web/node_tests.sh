#!/usr/bin/env bash
# Builds the game binary, the unit tests and the fuzz replays with emscripten for node
# (in build/web-build, the page's tree: the game's objects are the page's) and runs them there: the unit tests, the console scripts, the fuzz replays
# and the process tests that only start the game in turn. What cannot run under node is
# listed, with the reason, in tests/web/node_skips.cmake.
#   tests/web/node_tests.sh [ctest options...]
#   tests/web/node_tests.sh --build-only
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cache=${WS_WEB_CACHE:-$HOME/.cache/wildscope-web}
export WS_WEB_CACHE=$cache
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${WS_JOBS:-$(nproc 2>/dev/null || echo 2)}
build=$root/build/web-build
"$root/web/build_deps.sh"
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWS_WEB_NODE=ON \
  -DWS_BUILD_TESTS=ON -DWS_WEB_PREFIX="$cache/prefix" -DWS_WEB_OUT="$root/build/web" >/dev/null
cmake --build "$build" -j "$jobs"
[ "${1:-}" = --build-only ] && exit 0
cd "$build"
exec ctest --output-on-failure -j "$jobs" "$@"
