#!/usr/bin/env bash
# `wildscope gallery` writes one sheet of every species (standing and down), every rifle and
# the three hunting grounds from the shipped assets: 16 animals x 2 + 11 rifles + 3 = 46 tiles
# of 320 x 240 with 4-pixel gaps; a broken asset folder fails clearly and writes nothing.
set -eu
bin=$1
tests=$2
dir=$(mktemp -d)
. "$(dirname "$0")/lib/render_or_skip.sh"
trap 'rm -rf "$dir"' EXIT

render_or_skip gallery "$bin" gallery --assets "$tests/../assets" --out "$dir/sheet.png"
grep -q "46 tiles of 320 x 240" "$dir/out.txt" || { echo "unexpected tiles:"; cat "$dir/out.txt"; exit 1; }
size() { od -An -tx1 -j16 -N8 "$1" | tr -d ' \n'; }
# Six columns, eight rows: 1948 x 1956.
[ "$(size "$dir/sheet.png")" = "0000079c000007a4" ] || { echo "sheet is not 1948 x 1956: $(size "$dir/sheet.png")"; exit 1; }
"$bin" gallery --assets "$tests/../assets" --columns 10 --out "$dir/wide.png" >/dev/null
# Ten columns, five rows: 3244 x 1224.
[ "$(size "$dir/wide.png")" = "00000cac000004c8" ] || { echo "wide sheet is not 3244 x 1224: $(size "$dir/wide.png")"; exit 1; }

set +e
"$bin" gallery --assets "$tests/data/render" --out "$dir/bad.png" >"$dir/bad.txt" 2>&1
bad=$?
set -e
[ $bad -eq 2 ] || { echo "assets without the hunting scenes: status $bad"; cat "$dir/bad.txt"; exit 1; }
grep -q "wildscope gallery:" "$dir/bad.txt" || { echo "no clear message:"; cat "$dir/bad.txt"; exit 1; }
[ ! -e "$dir/bad.png" ] || { echo "a failed gallery still wrote a sheet"; exit 1; }
echo "ok"
