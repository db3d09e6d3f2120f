#!/usr/bin/env bash
# `wildscope bench sim` builds the W40 hunting scene and prints its checksum lines: every
# frame counts 40 targets and snaps 40 animals to the ground, every line-of-sight ray ends in
# an animal, and the total is the sum of the three kinds of ray.
set -eu
bin=$1
out=$("$bin" bench sim --seconds 10)
line=$(echo "$out" | grep '^W40 CHECKSUM ') || { echo "no W40 CHECKSUM line:"; echo "$out"; exit 1; }
field() { echo "$line" | tr ' ' '\n' | grep "^$1=" | cut -d= -f2; }
frames=$(field frames)
[ "$frames" = 600 ] || { echo "10 s at 60 frames per second should be 600 frames, got $frames"; exit 1; }
[ "$(field physics_steps)" = 500 ] || { echo "50 Hz physics: 500 steps expected, got $(field physics_steps)"; exit 1; }
[ "$(field tally_sum)" = $((40 * frames)) ] || { echo "tally_sum $(field tally_sum), expected $((40 * frames))"; exit 1; }
[ "$(field snap_hits)" = $((40 * frames)) ] || { echo "snap_hits $(field snap_hits), expected $((40 * frames))"; exit 1; }
[ "$(field closest_hits)" = $((4 * frames)) ] || { echo "closest_hits $(field closest_hits), expected $((4 * frames))"; exit 1; }
sum=$(( $(field snap_hits) + $(field bullet_hits) + $(field closest_hits) ))
[ "$(field total_ray_hits)" = "$sum" ] || { echo "total_ray_hits $(field total_ray_hits) is not the sum $sum"; exit 1; }
# The seeded scene casts the same rays on every machine: the hits are part of the contract.
# (The animals stand on heights read from the terrain's samples, not found by rays: a ray
# grazing an animal's edge can differ from a program on bare Bullet, 29,703 here.)
[ "$(field total_ray_hits)" = 29702 ] || { echo "total_ray_hits $(field total_ray_hits), expected 29702"; exit 1; }
echo "$out" | grep -q '^W40 ANIMAL0 ' || { echo "no W40 ANIMAL0 line"; exit 1; }
echo "$out" | grep -q '^W40 SPEED .*game_seconds_per_wall_second=' || { echo "no W40 SPEED line"; exit 1; }
echo "$out" | grep -q '^W40 MEMORY peak_rss_mib=' || { echo "no W40 MEMORY line"; exit 1; }
echo "1 passed, 0 failed"
