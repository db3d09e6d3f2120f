#!/usr/bin/env bash
# Builds the browser version into build/web/ (index.html, index.js, index.wasm, index.data).
# The libraries come from web/build_deps.sh's cache; after the first time only the game builds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${WS_WEB_CACHE:-$HOME/.cache/wildscope-web}
export WS_WEB_CACHE=$cache
# emcc's JavaScript tools need Debian's node modules where node is not Debian's.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${WS_JOBS:-$(nproc 2>/dev/null || echo 2)}
"$root/web/build_deps.sh"
# tests/web/node_tests.sh builds its node tools in the same tree, from the same objects.
emcmake cmake -S "$root" -B "$root/build/web-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DWS_WEB_PREFIX="$cache/prefix" -DWS_WEB_OUT="$root/build/web" >/dev/null
cmake --build "$root/build/web-build" -j "$jobs" --target wildscope_web
ls -l "$root/build/web"
