#!/usr/bin/env bash
# Versus against the player's own ghost in a real window (Xvfb, the mouse sent by xdotool):
# a match won earlier (played headless by the autoplayer on the same data folder) is the
# opponent. The player taps a bet, meets "YOUR GHOST" with its best time, sees the HUD's
# ghost line, stands idle while the ghost finishes first, and taps REMATCH on the fail panel
# with both real scores. After the game has closed the lost match is kept behind the ghost.
set -u
bin=$1
tests=$2
. "$(dirname "$0")/lib/window_test.sh"
window_test_begin
fail_now() { echo "FAIL: $*"; exit 1; }

cat > "$dir/earlier.ws" <<'WS'
set MainMenu.currentMode 6
set MainMenu.currentLevel 1
load 3
store-set reward 1000
call gameManager.ButtonsArgs "one"
until gameManager.loadingPanal.activeSelf == true within 20
until gameManager.loadingPanal.activeSelf == false within 10
autoplay on
until gameManager.ismultiplayercomplete.activeSelf == true within 180
autoplay off
frames 1
store-flush
print storestr.VersusGhost1_0
WS
earlier=$("$bin" script "$dir/earlier.ws" --assets "$tests/../assets" --data-dir "$dir/data" 2>"$dir/earlier.err") ||
  { cat "$dir/earlier.err"; fail_now "the earlier match did not play"; }
case "$earlier" in "g1|1|won|"*) ;; *) fail_now "the earlier match was kept as '$earlier'" ;; esac
finish_ms=$(cut -d'|' -f4 <<<"$earlier")
kills=$(cut -d'|' -f5 <<<"$earlier")
best=$(printf 'BEST TIME %02d:%02d' $((finish_ms / 60000)) $((finish_ms / 1000 % 60)))

start_xvfb "$dir" || exit 1
start_window_game "$bin" "$dir"
wait_for_menu
# wait_for WORD VALUE SECONDS: polls the console until WORD reads VALUE.
wait_for() {
  for _ in $(seq "$3"); do
    [ "$(read_value "$1")" = "$2" ] && return 0
    sleep 0.7
  done
  echo "FAIL: $1 never read $2"
  fails=$((fails + 1))
  return 1
}

console "set MainMenu.currentMode 6"
console "set MainMenu.currentLevel 1"
console "load 3"
wait_for gameManager.betselectionpannel.activeSelf true 30
cash=$(read_value store.reward)
tap VersusPanels/betselectionpannel/Betone
wait_for gameManager.foundoppnentpannel.activeSelf true 30 &&
  check @VersusPanels/foundoppnentpannel/Title.Text.text "YOUR GHOST" "the found panel names the ghost"
check @VersusPanels/foundoppnentpannel/Best.Text.text "$best" "the found panel shows the ghost's best time"
# The match starts after the found panel's countdown and the loading panel.
wait_for @UI/HUD/GhostLine.active true 40
check @UI/HUD/GhostLine.crosses "" "the ghost line crosses nothing"
wait_for gameManager.ismultiplayerlevelfail.activeSelf true 90
check @VersusPanels/ismultiplayerlevelfail/OpponentScore.Text.text "$kills DOWN" "the fail panel shows the ghost's kills"
check @VersusPanels/ismultiplayerlevelfail/PlayerScore.Text.text "0 DOWN" "the fail panel shows the player's kills"
check store.reward $((cash - 100)) "the stake is lost as against any opponent"
grep -qF "GHOST: the ghost finished at" "$dir/log" || { echo "FAIL: no log line for the ghost's finish"; fails=$((fails + 1)); }
# The result may bring an advertisement over the panel first; the viewer sits it out.
sleep 1
if [ "$(read_value AdSdk.showing)" != "" ]; then
  console "ads finish"
  sleep 1
fi
tap VersusPanels/ismultiplayerlevelfail/Rematch
check gameManager.betselectionpannel.activeSelf true "REMATCH goes back to the bets"
console "store-flush"
sleep 0.5
stop_game

cat > "$dir/after.ws" <<'WS'
print storestr.VersusGhost1_0
print storestr.VersusGhost1_1
WS
after=$("$bin" script "$dir/after.ws" --assets "$tests/../assets" --data-dir "$dir/data" 2>/dev/null)
[ "$(head -1 <<<"$after")" = "$earlier" ] || { echo "FAIL: the ghost now reads $(head -1 <<<"$after")"; fails=$((fails + 1)); }
case "$(sed -n 2p <<<"$after")" in "g1|1|lost|-|0|"*) ;; *) echo "FAIL: the lost match is kept as '$(sed -n 2p <<<"$after")'"; fails=$((fails + 1)) ;; esac

if [ "$fails" != 0 ]; then
  echo "--- log"; grep -F "CONSOLE:" "$dir/log" | tail -40
  exit 1
fi
echo "window versus ghost: all passed"
