#!/usr/bin/env bash
# `wildscope shot --render-scale 0.5` of the shipped menu: the interface pixel for pixel as at
# full scale, the 3D backdrop behind it in doubled pixels; a scale outside 0.25..1 is refused.
set -eu
bin=$1
tests=$2
dir=$(mktemp -d)
. "$(dirname "$0")/lib/render_or_skip.sh"
trap 'rm -rf "$dir"' EXIT
printf 'frames 2\nset MainMenu.dailyRewardsss.activeSelf false\nframes 1\n' >"$dir/menu.ws"
shot() { "$bin" shot --assets "$tests/../assets" --scene 2 --script "$dir/menu.ws" "$@"; }

render_or_skip shot shot --out "$dir/full.ppm"
shot --render-scale 0.5 --out "$dir/half.ppm" >/dev/null

python3 - "$dir/full.ppm" "$dir/half.ppm" <<'PY'
import sys

def read(path):
    data = open(path, "rb").read()
    head = data.split(b"\n", 3)
    w, h = map(int, head[1].split())
    return w, h, head[3]

w, h, full = read(sys.argv[1])
w2, h2, half = read(sys.argv[2])
assert (w, h) == (1280, 720) and (w2, h2) == (w, h), "both shots are 1280 x 720"
px = lambda img, x, y: img[(y * w + x) * 3:(y * w + x) * 3 + 3]

# The PLAY button (an opaque rounded panel with its caption), inside its rounded corners.
differ = sum(px(full, x, y) != px(half, x, y) for y in range(330, 401) for x in range(480, 801))
assert differ == 0, f"{differ} pixels of the PLAY button differ between the scales"
caption = sum(min(px(full, x, y)) > 200 for y in range(330, 401) for x in range(480, 801))
assert caption > 500, f"the caption is drawn ({caption} light pixels)"

# Mountains and trees right of the buttons, under no control.
def broken(img):
    n = 0
    for y in range(80, 420, 2):
        for x in range(950, 1270, 2):
            c = px(img, x, y)
            n += px(img, x + 1, y) != c or px(img, x, y + 1) != c or px(img, x + 1, y + 1) != c
    return n
assert broken(half) == 0, f"{broken(half)} 2 x 2 blocks of the backdrop are not one texel at half scale"
assert broken(full) > 200, "the full-scale backdrop has detail finer than 2 pixels"
PY

set +e
shot --render-scale 2 --out "$dir/bad.ppm" >"$dir/bad.txt" 2>&1
bad=$?
set -e
[ $bad -ne 0 ] || { echo "--render-scale 2 was taken"; exit 1; }
[ ! -e "$dir/bad.ppm" ] || { echo "a refused scale still wrote a picture"; exit 1; }
grep -q "expects auto or a number from 0.25 to 1, got '2'" "$dir/bad.txt" || { echo "no clear message:"; cat "$dir/bad.txt"; exit 1; }
echo "ok"
