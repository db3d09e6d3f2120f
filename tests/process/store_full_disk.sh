#!/usr/bin/env bash
# A full disk: the game keeps what it had, says once that progress cannot be saved right now,
# keeps trying, saves everything once there is room again, and when there never is, says so
# at quit with exit status 5. Runs on a 1 MB tmpfs (root), else under a file size limit.
set -eu
bin=$1
dir=$(mktemp -d)
disk="$dir/disk"
mkdir -p "$disk"
mounted=
cleanup() {
    exec 3>&- 2>/dev/null || true
    [ -n "$mounted" ] && umount "$disk" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=1m tmpfs "$disk" 2>/dev/null; then
    mounted=yes
fi
data="$disk/data"

# The progress already stored.
printf 'store-set reward 1234\nstore-set-string NAME "Ann"\n' > "$dir/prepare.ws"
"$bin" script "$dir/prepare.ws" --data-dir "$data"

# 40 keys of 8000 bytes, one a frame: far more than the disk holds.
value=$(head -c 8000 /dev/zero | tr '\0' 'q')
for i in $(seq 0 39); do printf 'store-set-string big%d "%s"\nframes 1\n' "$i" "$value"; done > "$dir/fill.ws"
run_full() { # runs the fill script on a full disk: a filler file takes the room (tmpfs), or a file size limit
    if [ -n "$mounted" ]; then
        "$bin" script "$@" --data-dir "$data" --verbose
    else
        (trap '' XFSZ; ulimit -f 200; exec "$bin" script "$@" --data-dir "$data" --verbose)
    fi
}
[ -n "$mounted" ] && head -c 800000 /dev/zero > "$disk/filler"

# 1. The disk never gets room again: the run says so at quit and exits 5.
set +e
run_full "$dir/fill.ws" > "$dir/full.out" 2> "$dir/full.err"
status=$?
set -e
[ "$status" = 5 ] || { tail -5 "$dir/full.err"; fail "exit status $status, not 5"; }
[ "$(grep -c 'NOTICE: PROGRESS CANNOT BE SAVED RIGHT NOW' "$dir/full.err")" = 1 ] ||
    fail "the player was not told exactly once that progress cannot be saved"
grep -q "^wildscope script: progress could not be saved (could not save to \"$data/settings.db\": .*); [0-9]* change(s) of this session are lost$" "$dir/full.err" ||
    { tail -5 "$dir/full.err"; fail "no word at quit that progress was lost"; }

# Nothing that was stored before is lost, and what was saved is whole: big0..bigN-1, each intact.
check_kept() {
    : > "$dir/check.ws"
    printf 'expect store.reward == 1234\nexpect storestr.NAME == "Ann"\n' >> "$dir/check.ws"
    for i in $(seq 0 39); do printf 'print stored.big%d\n' "$i"; done >> "$dir/check.ws"
    "$bin" script "$dir/check.ws" --data-dir "$data" > "$dir/check.out" || fail "the stored progress was lost"
    saved=$(grep -c '^true$' "$dir/check.out" || true)
    [ "$(head -n "$saved" "$dir/check.out" | grep -vc '^true$')" = 0 ] || fail "saved keys are not the first ones written"
    : > "$dir/values.ws"
    for i in $(seq 0 $((saved - 1))); do printf 'expect storestr.big%d == "%s"\n' "$i" "$value"; done >> "$dir/values.ws"
    "$bin" script "$dir/values.ws" --data-dir "$data" || fail "a saved key does not hold what was written"
}
check_kept
[ "$saved" -lt 40 ] || fail "all 40 keys were saved: the disk was not full"

# 2. Room comes back during the run (tmpfs only): the waiting writes land, the player is told.
if [ -n "$mounted" ]; then
    mkfifo "$dir/pipe"
    "$bin" script - --data-dir "$data" --verbose < "$dir/pipe" > "$dir/again.out" 2> "$dir/again.err" &
    pid=$!
    exec 3> "$dir/pipe"
    cat "$dir/fill.ws" >&3
    printf 'print "filled"\n' >&3
    for _ in $(seq 1 600); do grep -qx filled "$dir/again.out" && break; sleep 0.1; done
    rm -f "$disk/filler"
    printf 'frames 1\nstore-flush\n' >&3
    exec 3>&-
    wait "$pid" || { tail -5 "$dir/again.err"; fail "the run did not save once there was room"; }
    grep -q 'NOTICE: PROGRESS CANNOT BE SAVED RIGHT NOW' "$dir/again.err" || fail "no notice while the disk was full"
    grep -q 'NOTICE: PROGRESS IS SAVED AGAIN' "$dir/again.err" || fail "no notice once saving worked again"
    check_kept
    [ "$saved" = 40 ] || fail "only $saved of 40 keys were saved once there was room"
fi
echo "1 passed, 0 failed"
