#!/usr/bin/env bash
# A script writes keys; a second process on the same data folder reads them back.
set -eu
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/write.ws" <<'WS'
store-set reward 1234
store-set-string NAME "Ann \"the\" hunter"
store-set gun3 1
frames 1
store-set levelsUnlock 7
WS
cat > "$dir/read.ws" <<'WS'
expect store.reward == 1234
expect storestr.NAME == "Ann \"the\" hunter"
expect store.gun3 == 1
expect store.levelsUnlock == 7
store-delete gun3
WS
cat > "$dir/read2.ws" <<'WS'
expect stored.gun3 == false
expect store.reward == 1234
WS
"$bin" script "$dir/write.ws" --data-dir "$dir/data"
"$bin" script "$dir/read.ws" --data-dir "$dir/data"
"$bin" script "$dir/read2.ws" --data-dir "$dir/data"
# Without --data-dir a script gets a fresh folder of its own.
cat > "$dir/fresh.ws" <<'WS'
expect stored.reward == false
WS
"$bin" script "$dir/fresh.ws"
echo "1 passed, 0 failed"
