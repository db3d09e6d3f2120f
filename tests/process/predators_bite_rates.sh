#!/usr/bin/env bash
# Every charging species on its shipped campaign level: alerted by a shot into the air, it
# reaches the hunter and takes its own health per game second (species data), the same at 30
# and at 60 frames a second. The other animals of the herd are removed so one bites alone.
set -u
bin=$1
tests=$2
assets="$tests/../assets"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail=0
# species scene level others-removed health-left-after-one-second (from 1500)
while read -r species scene level others left; do
  removes=""
  [ "$others" = "-" ] || for o in ${others//,/ }; do removes+="destroy @$o"$'\n'; done
  for rate in "0.033333333 30" "0.016666667 60"; do
    set -- $rate
    script="set MainMenu.currentMode 0
set MainMenu.currentLevel $level
set MainMenu.UnlockLevels $level
load $scene
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
${removes}axis \"Mouse Y\" 3
frames 10
axis \"Mouse Y\" 0
wait 3
press Fire1
until gameManager.PLAYERHEALTH.value < 2000 within 120
expect gameManager.iscircleobj.activeSelf == true
set gameManager.PLAYERHEALTH.value 1500
frames $2
expect gameManager.PLAYERHEALTH.value == $left ~ 1
"
    err=$(printf '%s' "$script" | "$bin" --data-dir "$data" --assets "$assets" --frame-dt "$1" script - 2>&1 >/dev/null)
    if [ $? != 0 ]; then
      echo "$species (level $level) at $2 frames a second: $err"; fail=1
    fi
  done
done <<'TABLE'
wolf        3 8  Wolf8_2       1300
bear        4 10 -             1180
white_puma  4 14 Whitepuma14_2 1260
black_puma  3 15 Blackpuma15_2 1260
lion        5 16 Lion16_2      1200
lioness     5 20 Lioness20_2   1240
elephant    5 22 -             1100
crocodile   5 25 Crocodile25_2 1220
rhino       5 38 -             1140
triceratops 3 40 -             1050
TABLE
[ $fail = 0 ] || { echo "0 passed, 1 failed"; exit 1; }
echo "1 passed, 0 failed"
