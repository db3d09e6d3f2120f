#!/usr/bin/env bash
# The journal across a real restart on one data folder: level 1 played by the autoplayer is
# recorded, a second start reads the same totals, `wildscope journal` prints them (text and
# JSON) without changing the folder, and a damaged value is named and skipped.
set -eu
bin=$1
tests=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/first.ws" <<'WS'
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
autoplay on
until gameManager.LevelCompletePanel.activeSelf == true within 120
autoplay off
expect store.JournalKillsSTAG == 2
expect store.JournalRecordCount == 2
WS
cat > "$dir/totals.ws" <<'WS'
print store.JournalShots
print store.JournalHits
print store.Stars1
print store.JournalKillsSTAG
WS
fail() { echo "FAIL: $*" >&2; exit 1; }
cat "$dir/first.ws" "$dir/totals.ws" > "$dir/first_totals.ws"
played=$("$bin" script "$dir/first_totals.ws" --assets "$tests/../assets" --data-dir "$dir/data")
again=$("$bin" script "$dir/totals.ws" --assets "$tests/../assets" --data-dir "$dir/data")
[ "$played" = "$again" ] || fail "totals after the hunt: $played; after a restart: $again"
read -r shots hits stars kills <<< "$(echo $again)"
[ "$kills" = 2 ] && [ "$hits" -ge 2 ] && [ "$shots" -ge "$hits" ] && [ "$stars" -ge 1 ] || fail "totals: $again"
before=$(ls -l --time-style=full-iso "$dir/data")
text=$("$bin" journal --data-dir "$dir/data")
json=$("$bin" journal --data-dir "$dir/data" --json)
[ "$(ls -l --time-style=full-iso "$dir/data")" = "$before" ] || fail "journal changed the data folder"
grep -qx "STAG  2" <<< "$text" || fail "no kill line in: $text"
grep -qx "  $hits HITS IN $shots SHOTS" <<< "$text" || fail "no accuracy in: $text"
grep -q "^LEVEL 1  $stars/3  " <<< "$text" || fail "no level line in: $text"
python3 - "$json" "$shots" "$hits" "$stars" <<'PY' || fail "bad JSON: $json"
import json, sys
d = json.loads(sys.argv[1])
shots, hits, stars = map(int, sys.argv[2:])
assert list(d) == ["shots", "hits", "accuracyPercent", "longestShot", "totalStars", "species", "levels", "recentKills"], list(d)
assert (d["shots"], d["hits"], d["totalStars"]) == (shots, hits, stars), d
assert d["accuracyPercent"] == int(100 * hits / shots + 0.5), d
assert d["species"] == [{"title": "STAG", "kills": 2}], d["species"]
assert [l["level"] for l in d["levels"]] == [1] and d["levels"][0]["stars"] == stars, d["levels"]
assert len(d["recentKills"]) == 2 and all(k["species"] == "STAG" and k["level"] == 1 for k in d["recentKills"]), d["recentKills"]
assert all(k["zone"] in ("HEADSHOT", "HEART", "BODY", "LEG") and k["metres"] > 0 for k in d["recentKills"]), d["recentKills"]
PY

# A damaged counter: named on standard error, read as nothing, and the rest still prints.
printf 'store-set-string JournalShots "lots"\n' > "$dir/damage.ws"
"$bin" script "$dir/damage.ws" --assets "$tests/../assets" --data-dir "$dir/data"
err=$("$bin" journal --data-dir "$dir/data" --json 2>&1 >/dev/null)
grep -q "JOURNAL: stored 'JournalShots' is not a count" <<< "$err" || fail "no damage line in: $err"
"$bin" journal --data-dir "$dir/data" --json 2>/dev/null | python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["shots"] == 0 and d["hits"] >= 2, d'

# A folder with no store prints an empty journal.
"$bin" journal --data-dir "$dir/none" | grep -qx "NO KILLS YET" || fail "no empty journal"
[ ! -e "$dir/none" ] || fail "journal made a folder"
echo "1 passed, 0 failed"
