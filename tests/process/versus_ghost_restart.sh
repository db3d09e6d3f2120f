#!/usr/bin/env bash
# Versus ghosts across a real restart on one data folder: a won match is kept with its tape,
# a second start meets it as "YOUR GHOST" with its best time, and a damaged ghost stored
# between the two runs is named in the log and skipped while the good one stays the opponent.
set -eu
bin=$1
tests=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cat > "$dir/first.ws" <<'WS'
set MainMenu.currentMode 6
set MainMenu.currentLevel 1
load 3
store-set reward 1000
call gameManager.ButtonsArgs "one"
until gameManager.loadingPanal.activeSelf == true within 20
until gameManager.loadingPanal.activeSelf == false within 10
set VersusMatchClock.timeLeft 78.5
call gameManager.LevelComplete
until gameManager.ismultiplayercomplete.activeSelf == true within 5
frames 1
print storestr.VersusGhost1_0
expect stored.VersusGhostTape1_0 == true
WS
cat > "$dir/second.ws" <<'WS'
set MainMenu.currentMode 6
set MainMenu.currentLevel 1
load 3
store-set-string VersusGhost1_2 "g1|1|won|0|0||none"
call gameManager.ButtonsArgs "one"
until gameManager.foundoppnentpannel.activeSelf == true within 10
expect VersusGhostRival.facing == true
expect VersusGhostRival.stored == 1
expect @VersusPanels/foundoppnentpannel/Title.Text.text == "YOUR GHOST"
expect @VersusPanels/foundoppnentpannel/Best.Text.text == "BEST TIME 01:11"
expect VersusGhostRival.ghostTapeFrames > 0
print storestr.VersusGhost1_0
WS
first=$("$bin" script "$dir/first.ws" --assets "$tests/../assets" --data-dir "$dir/data") || fail "first run"
case "$first" in "g1|1|won|71500|0||"*) ;; *) fail "the won match was kept as: $first" ;; esac
second=$("$bin" script "$dir/second.ws" --assets "$tests/../assets" --data-dir "$dir/data" 2>"$dir/err") ||
  { cat "$dir/err" >&2; fail "second run"; }
[ "$second" = "$first" ] || fail "after a restart the ghost reads $second, not $first"
grep -q "GHOST: the stored ghost 'VersusGhost1_2' is ignored: its finish time '0'" "$dir/err" ||
  fail "no log line for the damaged ghost in: $(cat "$dir/err")"
echo "ok: the ghost survived the restart ($first)"
