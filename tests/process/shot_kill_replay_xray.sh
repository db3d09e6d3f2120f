#!/usr/bin/env bash
# The kill replay's x-ray, rendered: level 1 of the shipped forest played by the autoplayer,
# REPLAY pressed on its complete panel, the picture taken while the impact holds. The struck
# zone shows red in the middle of the picture, the animal around it a see-through blue shell,
# and the hunt's interface is gone from it (the pause button's corner shows the sky).
set -eu
bin=$1
tests=$2
dir=$(mktemp -d)
. "$(dirname "$0")/lib/render_or_skip.sh"
trap 'rm -rf "$dir"' EXIT
cat >"$dir/xray.ws" <<'SCRIPT'
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 30
autoplay on
until gameManager.LevelCompletePanel.activeSelf == true within 240
autoplay off
until @UI/LevelCompletePanel/DoubleOffer/NoThanks.active == true within 30
click @UI/LevelCompletePanel/DoubleOffer/NoThanks
frames 2
click @UI/LevelCompletePanel/RewardView/KillReplay
until replay.phase == "xray" within 120
expect @UI/KillReplayView/Zone.Text.text == "HEART SHOT"
SCRIPT

render_or_skip shot "$bin" shot --assets "$tests/../assets" --scene 2 --frames 2 --screen 640 360 \
  --script "$dir/xray.ws" --out "$dir/xray.ppm"

head -c 15 "$dir/xray.ppm" | grep -q "640 360" || { echo "unexpected PPM header"; exit 1; }
px() { od -An -tu1 -j $((15 + ($2 * 640 + $1) * 3)) -N3 "$dir/xray.ppm"; }
# The middle band (the zone's name sits below it): clearly red pixels of the struck zone, seen
# through the animal's faint blue shell (lit about 218, 66, 61; its side away from the sun
# about 103, 42, 41), where the shell alone is blue and the grass green.
red=0
for y in $(seq 90 10 250); do
  for x in $(seq 160 8 480); do
    read -r r g b <<<"$(px "$x" "$y")"
    [ "$r" -gt 100 ] && [ "$r" -gt $((2 * g)) ] && [ "$r" -gt $((2 * b)) ] && red=$((red + 1))
  done
done
[ $red -ge 6 ] || { echo "the struck zone is not red in the middle of the x-ray ($red red samples)"; exit 1; }
read -r r g b <<<"$(px 612 20)"
[ "$b" -gt $((r + 20)) ] || { echo "the pause button's corner is $r $g $b, not the sky: the hunt's interface shows"; exit 1; }
echo "ok: $red red samples of the struck zone"
