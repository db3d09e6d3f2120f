# Sourced by the tests that render offscreen (`shot`, `gallery`).
#
# render_or_skip WHAT COMMAND [ARG...] runs COMMAND with its output in $dir/out.txt. Where the
# machine has no offscreen GL (exit 3) the test is skipped (exit 0); any other failure ends it
# with WHAT and the output.
render_or_skip() {
  local what=$1 status
  shift
  set +e
  "$@" >"$dir/out.txt" 2>&1
  status=$?
  set -e
  if [ $status -eq 3 ]; then
    echo "SKIP: no offscreen GL on this machine: $(cat "$dir/out.txt")"
    exit 0
  fi
  [ $status -eq 0 ] || { echo "$what failed ($status):"; cat "$dir/out.txt"; exit 1; }
}
