#!/usr/bin/env bash
# One game per data folder: while a first run holds the folder, a second run on it says so and
# exits 4 without touching the store; runs on folders of their own are not held up; the lock
# goes with its process, even a killed one.
set -eu
bin=$1
dir=$(mktemp -d)
a_pid=
cleanup() {
    [ -n "$a_pid" ] && kill -9 "$a_pid" 2>/dev/null
    exec 3>&- 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
data="$dir/data"
fail() { echo "FAILED: $*"; exit 1; }

# Run A reads its script from a pipe, so it stays up between the steps below.
mkfifo "$dir/a.pipe"
"$bin" script - --data-dir "$data" < "$dir/a.pipe" > "$dir/a.out" 2>&1 &
a_pid=$!
exec 3> "$dir/a.pipe"
# Waits until run A has printed "$1" (it prints once its writes are flushed).
said() {
    for _ in $(seq 1 600); do grep -qx "$1" "$2" && return 0; sleep 0.1; done
    cat "$2"
    fail "run A never got to \"$1\""
}
printf 'store-set reward 200\nstore-flush\nprint "A holds it"\n' >&3
said "A holds it" "$dir/a.out"

# Run B on the same folder: refused with a message naming the folder, its write never made.
printf 'store-set reward 5000\nstore-flush\n' > "$dir/b.ws"
set +e
"$bin" script "$dir/b.ws" --data-dir "$data" > "$dir/b.out" 2>&1
b_status=$?
set -e
[ "$b_status" = 4 ] || { cat "$dir/b.out"; fail "run B exited $b_status, not 4"; }
grep -q "wildscope script: the game is already running on the data folder \"$data\" (process $a_pid)" "$dir/b.out" ||
    { cat "$dir/b.out"; fail "run B did not say the folder is in use"; }
[ "$(cat "$data/instance.lock")" = "$a_pid" ] || fail "the lock file does not name run A"

# A script with a temporary folder of its own runs as usual meanwhile.
printf 'store-set reward 1\nexpect store.reward == 1\n' > "$dir/own.ws"
"$bin" script "$dir/own.ws" > "$dir/own.out" 2>&1 || { cat "$dir/own.out"; fail "a script on its own folder was held up"; }

# A still sees its own 200, pays its reward and ends normally.
printf 'expect store.reward == 200\nstore-set reward 300\n' >&3
exec 3>&-
wait "$a_pid" || { cat "$dir/a.out"; fail "run A failed"; }
a_pid=

printf 'expect store.reward == 300\n' > "$dir/check.ws"
"$bin" script "$dir/check.ws" --data-dir "$data" || fail "the stored balance is not A's 300"

# A killed holder leaves no stale lock.
mkfifo "$dir/k.pipe"
"$bin" script - --data-dir "$data" < "$dir/k.pipe" > "$dir/k.out" 2>&1 &
a_pid=$!
exec 3> "$dir/k.pipe"
printf 'store-set reward 400\nstore-flush\nprint "K holds it"\n' >&3
said "K holds it" "$dir/k.out"
kill -9 "$a_pid"
wait "$a_pid" 2>/dev/null || true
a_pid=
exec 3>&-
printf 'expect store.reward == 400\nstore-set reward 5000\n' > "$dir/after.ws"
"$bin" script "$dir/after.ws" --data-dir "$data" || fail "the folder stayed locked after its holder was killed"
printf 'expect store.reward == 5000\n' > "$dir/check2.ws"
"$bin" script "$dir/check2.ws" --data-dir "$data" || fail "the second run's write did not land"
echo "1 passed, 0 failed"
