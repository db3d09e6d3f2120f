#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./setup.sh play    install what is missing, build Release, start the game
#   ./setup.sh test    install what is missing, build the browser version, build with
#                      sanitizers and run every test (the browser's end-to-end test among
#                      them), run the unit tests and scripts again under node, then run
#                      the fuzz targets (clang; built beside the tests) for FUZZ_SECONDS (30)
#                      each, one per core
#   ./setup.sh bench   install what is missing, build Release, run the benchmarks
#   ./setup.sh web     install what is missing, build the browser version into build/web/ and
#                      serve it at http://127.0.0.1:8080/ (--build-only: build, do not serve;
#                      --port N: another port)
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

# The browser build: Debian's emscripten, the tools that build its libraries from Debian's
# sources, the header-only libraries and GoogleTest's sources it compiles, and Debian's
# Chromium, node and npm for its tests.
WEB_PACKAGES=(
  emscripten dpkg-dev autoconf automake libtool tcl cmake ninja-build fonts-dejavu-core
  nlohmann-json3-dev libcli11-dev libstb-dev googletest
  chromium nodejs npm
)

# apt-get source needs the matching deb-src lines; added once, beside Debian's own list.
add_deb_src() {
  local list=/etc/apt/sources.list.d/wildscope-deb-src.sources
  if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then return 0; fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: apt-get source needs deb-src entries; add them as root (see $list in setup.sh)" >&2
    exit 1
  fi
  echo "setup: adding Debian's source lists ($list)"
  cat >"$list" <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  apt-get update
}

# True when web/build_deps.sh's libraries are built and current: no Debian sources needed.
web_deps_cached() {
  local stamp=${WS_WEB_CACHE:-$HOME/.cache/wildscope-web}/prefix/.built-by
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(sha256sum web/build_deps.sh | cut -d' ' -f1)" ]
}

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

cores() { nproc 2>/dev/null || echo 2; }

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$(cores)"
}

# Work started beside the stage in front: its output goes to build/logs/NAME.log; `joined`
# waits for it and, when it failed, shows the end of that log and stops the run.
declare -A beside_pid=()
beside() { # NAME COMMAND...
  local name=$1
  shift
  mkdir -p build/logs
  # A session of its own, so that stopping it stops its compilers too.
  setsid -w "$@" >"build/logs/$name.log" 2>&1 &
  beside_pid[$name]=$!
}
joined() { # NAME
  if ! wait "${beside_pid[$1]}"; then
    tail -n 60 "build/logs/$1.log" >&2
    echo "setup: $1 failed; its whole log is build/logs/$1.log" >&2
    exit 1
  fi
  unset "beside_pid[$1]"
}
stop_beside() {
  local p
  for p in "${beside_pid[@]}"; do kill -- "-$p" 2>/dev/null || true; done
}
trap stop_beside EXIT

cmd=${1:-play}
shift || true
if [ "$cmd" = test ]; then
  PACKAGES+=("${WEB_PACKAGES[@]}")
elif [ "$cmd" = web ]; then
  PACKAGES=("${WEB_PACKAGES[@]}")
fi
if [ "$cmd" = test ] || [ "$cmd" = web ]; then
  # A node from elsewhere (with its own npm) already does, and Debian's npm would conflict with it.
  command -v node >/dev/null && command -v npm >/dev/null && PACKAGES=("${PACKAGES[@]/nodejs}") &&
    PACKAGES=("${PACKAGES[@]/npm}")
  PACKAGES=(${PACKAGES[@]})
fi
install_missing
case "$cmd" in
  play)
    build release
    exec ./build/release/src/app/wildscope "$@"
    ;;
  test)
    # Each stage's long build runs beside the one in front of it, at the lowest priority where
    # that stage runs tests, so no core waits on a configure step or a test's idle moments.
    # The browser version (its libraries are cached outside the tree, ~/.cache) beside the
    # sanitizer build.
    web_deps_cached || add_deb_src
    if [ ! -d tests/web/node_modules/playwright-core ]; then
      (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
    fi
    beside web ./web/build.sh
    build asan
    joined web
    tail -n 5 build/logs/web.log
    # Configured again now that the page exists: the browser's end-to-end test (web.play) joins.
    cmake --preset asan >/dev/null
    # The node build and the fuzz build beside the sanitizer build's tests.
    beside later nice -n 19 bash -c 'tests/web/node_tests.sh --build-only && cmake --preset fuzz >/dev/null &&
      cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)"'
    # ASan's leak checker cannot run under ptrace-restricted sandboxes; leaks are checked where it can.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    ctest --preset asan -j "$(cores)"
    joined later
    # The same unit tests and scripts, built for node (what cannot run there: README).
    tests/web/node_tests.sh
    fuzz/run.sh
    ;;
  bench)
    build release
    ./build/release/bench/ws_bench "$@"
    ;;
  web)
    serve=1
    port=8080
    while [ $# -gt 0 ]; do
      case "$1" in
        --build-only) serve=0 ;;
        --port) port=$2; shift ;;
        *) echo "setup web: unknown option $1" >&2; exit 2 ;;
      esac
      shift
    done
    web_deps_cached || add_deb_src
    ./web/build.sh
    if [ "$serve" -eq 1 ]; then
      echo "setup: serving build/web at http://127.0.0.1:$port/ (Ctrl-C stops)"
      exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
    fi
    ;;
  *)
    echo "usage: ./setup.sh play|test|bench|web [args]" >&2
    exit 2
    ;;
esac
