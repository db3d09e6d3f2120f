#!/usr/bin/env bash
# A player who claimed day 1 and launches the game again the next day finds the calendar up
# at the menu with day 2 to claim, and the claim pays its 150 (after the very first launch
# the calendar never came up by itself again, so the day's reward went unseen).
set -eu
bin=$1
tests=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/day1.ws" <<'WS'
load 0
until scene.index == 2 within 60
expect @DailyRewardsPanel.activeSelf == true
click @DailyRewardsPanel/Window/Claim
expect store.reward == 300
WS
cat > "$dir/day2.ws" <<'WS'
clock +24.1
load 0
until scene.index == 2 within 60
frames 2
expect @DailyRewardsPanel.activeSelf == true
expect @DailyRewardsPanel/Window/Claim.active == true
click @DailyRewardsPanel/Window/Claim
expect store.reward == 450
WS
"$bin" script "$dir/day1.ws" --assets "$tests/../assets" --data-dir "$dir/data"
"$bin" script "$dir/day2.ws" --assets "$tests/../assets" --data-dir "$dir/data"
echo "1 passed, 0 failed"
