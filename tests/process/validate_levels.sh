#!/usr/bin/env bash
# `wildscope validate` plays levels with the autoplayer and prints one row per level (level 1
# has no predator: no health lost); the status says whether every level was completed.
set -u
bin=$1
tests=$2
out=$("$bin" validate --assets "$tests/data/weapon" --levels 1)
status=$?
[ $status = 0 ] || { echo "level 1 of the weapon fixture should validate, status $status:"; echo "$out"; exit 1; }
echo "$out" | grep -Eq '^ +1 +3 +0 +0 +2 +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]\.[0-9]{2} +-?[0-9]+ +[0-9.]+ +0  completed$' || { echo "no completed row for level 1:"; echo "$out"; exit 1; }
# The hunt fixture's level 10 has no level content: a broken level, and status 1.
out=$("$bin" validate --assets "$tests/data/hunt" --levels 10 --max-seconds 30)
status=$?
[ $status = 1 ] || { echo "a broken level must give status 1, got $status:"; echo "$out"; exit 1; }
echo "$out" | grep -q 'broken' || { echo "the broken level is not reported:"; echo "$out"; exit 1; }
out=$("$bin" validate --levels 3-1 2>&1)
[ $? != 0 ] || { echo "a reversed range must be refused"; exit 1; }
echo "1 passed, 0 failed"
