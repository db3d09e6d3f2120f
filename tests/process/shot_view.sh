#!/usr/bin/env bash
# `wildscope shot` renders a scene offscreen: real pixels of the sky, the terrain, a rounded
# panel and its text; a PNG of the asked size; clear failures for a bad scene and for a
# machine where no GL context can be made.
set -eu
bin=$1
tests=$2
dir=$(mktemp -d)
. "$(dirname "$0")/lib/render_or_skip.sh"
trap 'rm -rf "$dir"' EXIT
shot() { "$bin" shot --assets "$tests/data/render" --scene 0 --screen 320 180 "$@"; }

render_or_skip shot shot --out "$dir/view.ppm"

# Binary PPM: a 15-byte header ("P6\n320 180\n255\n"), then RGB rows from the top.
head -c 15 "$dir/view.ppm" | grep -q "320 180" || { echo "unexpected PPM header"; exit 1; }
px() { od -An -tu1 -j $((15 + ($2 * 320 + $1) * 3)) -N3 "$dir/view.ppm"; }
check() { # x y what condition-on-r-g-b
  read -r r g b <<<"$(px "$1" "$2")"
  if ! eval "$4"; then echo "$3 at ($1, $2) is $r $g $b"; exit 1; fi
}
check 160 2 "the sky overhead" '[ $b -gt $((r + 40)) ] && [ $b -gt 150 ]'
check 160 170 "the terrain in front" '[ $g -gt $b ] && [ $g -gt $r ]'
# The panel: canvas (40, 40) to (400, 160) from the top-left, a quarter scale: pixels 10..100
# by 10..40, corners of radius 6.
check 10 10 "the panel's rounded corner" '[ $b -gt 120 ]'
check 14 20 "inside the panel" '[ $b -lt 90 ] && [ $r -lt 90 ]'
bright=0
for y in $(seq 14 36); do
  for x in $(seq 14 80); do
    read -r r g b <<<"$(px "$x" "$y")"
    [ "$r" -gt 170 ] && [ "$g" -gt 170 ] && bright=$((bright + 1))
  done
done
[ $bright -gt 40 ] || { echo "no text in the panel ($bright bright pixels)"; exit 1; }

shot --out "$dir/view.png" >/dev/null
[ "$(od -An -tx1 -N8 "$dir/view.png" | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "not a PNG"; exit 1; }
# IHDR: width and height, big-endian, at bytes 16..23.
[ "$(od -An -tx1 -j16 -N8 "$dir/view.png" | tr -d ' \n')" = "00000140000000b4" ] || { echo "PNG is not 320 x 180"; exit 1; }

set +e
"$bin" shot --assets "$tests/data/render" --scene 9 --out "$dir/bad.png" >"$dir/bad.txt" 2>&1
status=$?
SDL_VIDEODRIVER=no-such-driver "$bin" shot --assets "$tests/data/render" --scene 0 --out "$dir/nogl.png" >"$dir/nogl.txt" 2>&1
nogl=$?
set -e
[ $status -eq 2 ] || { echo "a scene that is not in the build list: status $status"; cat "$dir/bad.txt"; exit 1; }
[ ! -e "$dir/bad.png" ] || { echo "a failed shot still wrote a picture"; exit 1; }
[ $nogl -eq 3 ] || { echo "without a video driver: status $nogl"; cat "$dir/nogl.txt"; exit 1; }
grep -q "cannot render here" "$dir/nogl.txt" || { echo "no clear message without GL:"; cat "$dir/nogl.txt"; exit 1; }
echo "ok"
