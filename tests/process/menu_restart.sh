#!/usr/bin/env bash
# The menu across a real restart on one data folder: the sound switched off stays off, a
# second start pays no further first-start diamonds, and the daily calendar comes up at the
# first menu of every run (it once stayed hidden on every launch after the first) but not on
# a return to the menu within the run.
set -eu
bin=$1
tests=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/first.ws" <<'WS'
load 2
expect store._Diamonds == 505
call MainMenu.ButtonsArgument "sound"
expect store.sound == 1
expect @SoundSource.activeSelf == false
WS
cat > "$dir/second.ws" <<'WS'
load 2
expect MainMenu.isSound == false
expect @SoundSource.activeSelf == false
expect MainMenu.isMusic == true
expect store._Diamonds == 505
expect store.reward == 200
expect @Daily.activeSelf == true
load 2
expect @Daily.activeSelf == false
WS
"$bin" script "$dir/first.ws" --assets "$tests/data/menu" --data-dir "$dir/data"
"$bin" script "$dir/second.ws" --assets "$tests/data/menu" --data-dir "$dir/data"
echo "1 passed, 0 failed"
