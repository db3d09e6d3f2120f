#!/usr/bin/env bash
# SDL is opened only when a window or the sound card needs it: the simulation benchmark runs
# without it, a picture loads it, and a missing SDL reads as a plain "cannot render" that
# names the library, not a crash.
set -u
bin=$1
tests=$2
shot() { "$bin" shot --assets "$tests/data/render" --scene 0 --screen 320 180 "$@"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail=0

# The dynamic loader names every library it maps, dlopen'ed ones included.
LD_DEBUG=files "$bin" bench sim --seconds 1 >out.txt 2>loads.txt
status=$?
[ $status = 0 ] || { echo "bench sim: status $status"; cat out.txt; fail=1; }
grep -q 'W40 CHECKSUM' out.txt || { echo "bench sim printed no checksum"; fail=1; }
grep -q 'libbullet\|libBulletCollision' loads.txt || { echo "LD_DEBUG gave no library list here"; fail=1; }
if grep -q 'libSDL2' loads.txt; then echo "bench sim loaded SDL:"; grep 'libSDL2' loads.txt | head -3; fail=1; fi

# Without the library: the offscreen picture is refused with the library's name.
WS_SDL_LIBRARY=/nonexistent/libSDL2-gone.so.0 shot --out "$work/x.png" >out.txt 2>err.txt
status=$?
[ $status = 3 ] || { echo "shot without SDL: status $status, expected 3 (cannot render)"; cat out.txt err.txt; fail=1; }
grep -q 'cannot render here (no video: .*libSDL2-gone.so.0' err.txt || { echo "shot without SDL does not name it:"; cat err.txt; fail=1; }
[ ! -e "$work/x.png" ] || { echo "shot without SDL wrote a picture"; fail=1; }

# With it: the same picture loads SDL (where this machine can render offscreen at all).
LD_DEBUG=files shot --out "$work/y.png" >out.txt 2>loads.txt
status=$?
if [ $status = 0 ]; then
  grep -q 'libSDL2' loads.txt || { echo "shot rendered without loading SDL?"; fail=1; }
elif [ $status = 3 ]; then
  echo "no offscreen rendering here; the loaded case was skipped"
else
  echo "shot: status $status"; tail -5 loads.txt; fail=1
fi
[ $fail = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
