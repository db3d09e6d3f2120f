#!/usr/bin/env bash
# The autoplayer plays the endless arena from the launch (revive videos watched, adverts
# closed) through its twelve authored waves, and wins one versus match.
set -u
bin=$1
tests=$2
assets="$tests/../assets"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out=$("$bin" --data-dir "$data" validate --assets "$assets" --extras-only --arena 12 --versus)
status=$?
fail=0
[ $status = 0 ] || { echo "the arena and versus runs should reach their goals, status $status:"; fail=1; }
echo "$out" | grep -Eq '^ +41 +5 +2 .*  reached wave 1[2-9]$' || { echo "no arena row reaching wave 12:"; fail=1; }
# Won: a run that never fired would lose on the match clock, and must not pass.
echo "$out" | grep -Eq '^ +1 +3 +0 .*  won$' || { echo "no versus row won by the autoplayer:"; fail=1; }
echo "$out" | grep -Eq '^ +arena: peak [1-9][0-9]* live animals' || { echo "no arena figures:"; fail=1; }
[ $fail = 0 ] || { echo "$out"; echo "0 passed, 1 failed"; exit 1; }
echo "1 passed, 0 failed"
