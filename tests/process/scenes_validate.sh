#!/usr/bin/env bash
# The shipped hunting scenes load without a single warning, in every mode they open in,
# and the autoplayer completes every campaign level in them, aiming at the heart and as a new
# player aims.
set -u
bin=$1
tests=$2
assets="$tests/../assets"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail=0
# scene level mode
for run in "3 1 0" "4 2 0" "5 3 0" "3 6 0" "4 21 0" "5 35 0" "4 19 0" "3 12 0" "5 41 4" "3 1 6" "4 2 5"; do
  set -- $run
  err=$(printf 'set MainMenu.currentMode %s\nset MainMenu.currentLevel %s\nload %s\nwait 3\n' "$3" "$2" "$1" |
        "$bin" --data-dir "$data" --assets "$assets" script - 2>&1 >/dev/null)
  if [ $? != 0 ] || echo "$err" | grep -Eq '^(warning|error)'; then
    echo "scene $1, level $2, mode $3 did not load cleanly:"; echo "$err"; fail=1
  fi
done
out=$("$bin" --data-dir "$data" validate --assets "$assets" --levels 1-40)
status=$?
if [ $status != 0 ] || ! echo "$out" | grep -q '^40 of 40 runs reached their goal'; then
  echo "levels 1-40 should all be completed, status $status:"; echo "$out"; fail=1
fi
# A new player's aim (mostly the body, some legs and misses) with the kit each level expects
# completes them too: the rounds and the runners' pace leave room for it.
out=$("$bin" --data-dir "$data" validate --assets "$assets" --levels 1-40 --aim body)
status=$?
if [ $status != 0 ] || ! echo "$out" | grep -q '^40 of 40 runs reached their goal'; then
  echo "levels 1-40 should all be completed aiming at the body, status $status:"; echo "$out"; fail=1
fi
[ $fail = 0 ] || { echo "0 passed, 1 failed"; exit 1; }
echo "1 passed, 0 failed"
