#!/usr/bin/env bash
# A read-only data folder: the game shows the stored progress, says it cannot be saved (once on
# screen, again at quit), and leaves every file as it was. Root gets a read-only tmpfs (root
# may write anywhere else); anyone else a folder without write bits.
set -eu
bin=$1
dir=$(mktemp -d)
mounted=
cleanup() {
    [ -n "$mounted" ] && umount "$dir/ro" 2>/dev/null
    chmod -R u+w "$dir" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }

printf 'frames 3\nstore-set reward 1234\nstore-set-string NAME "Ann"\nstore-set levelsUnlock 7\n' > "$dir/prepare.ws"
"$bin" script "$dir/prepare.ws" --data-dir "$dir/data"
rm -f "$dir/data/instance.lock" # the folder itself is locked when no lock file can be made

mkdir "$dir/ro"
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=4m tmpfs "$dir/ro" 2>/dev/null; then
    mounted=yes
    cp -a "$dir/data/." "$dir/ro/"
    mount -o remount,ro "$dir/ro"
else
    cp -a "$dir/data/." "$dir/ro/"
    chmod -R a-w "$dir/ro"
fi
data="$dir/ro"
( cd "$data" && ls -A | sort && sha256sum * ) > "$dir/before.txt"

cat > "$dir/play.ws" <<'WS'
expect store.reward == 1234
expect storestr.NAME == "Ann"
expect store.levelsUnlock == 7
store-set reward 2000
frames 3
expect store.reward == 2000
WS
set +e
"$bin" script "$dir/play.ws" --data-dir "$data" --verbose > "$dir/play.out" 2> "$dir/play.err"
status=$?
set -e
[ "$status" = 5 ] || { tail -5 "$dir/play.err"; fail "exit status $status, not 5"; }
[ "$(grep -c 'NOTICE: PROGRESS CANNOT BE SAVED RIGHT NOW' "$dir/play.err")" = 1 ] ||
    fail "the player was not told exactly once that progress cannot be saved"
grep -q "^wildscope script: progress could not be saved (cannot save to \"$data/settings.db\": cannot open it for writing (the file or its folder is read-only); read its [0-9]* entries); 1 change(s) of this session are lost$" "$dir/play.err" ||
    { grep "wildscope script" "$dir/play.err"; fail "no word at quit that the change was lost"; }

# A run that changes nothing ends well, and still says why nothing would be saved.
printf 'expect store.reward == 1234\n' > "$dir/look.ws"
"$bin" script "$dir/look.ws" --data-dir "$data" 2> "$dir/look.err" || { cat "$dir/look.err"; fail "a look at the progress failed"; }
grep -q "^wildscope script: progress cannot be saved (.*); this session changed nothing$" "$dir/look.err" ||
    { cat "$dir/look.err"; fail "no word that progress cannot be saved"; }

( cd "$data" && ls -A | sort && sha256sum * ) > "$dir/after.txt"
diff "$dir/before.txt" "$dir/after.txt" || fail "the read-only folder changed"
echo "1 passed, 0 failed"
