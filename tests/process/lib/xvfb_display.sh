# Sourced by the window tests. start_xvfb DIR starts a 1280 x 720 Xvfb on a display number
# the server picks itself (-displayfd), so window tests running side by side never share one;
# it sets DISPLAY and xpid (for the caller's cleanup) and returns 1 when no server came up.
start_xvfb() {
  local fd_file="$1/xvfb.display"
  exec 3>"$fd_file"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >"$1/xvfb.log" 2>&1 &
  xpid=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
  [ -s "$fd_file" ] || { echo "Xvfb did not start: $(cat "$1/xvfb.log")" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$fd_file")"
  unset WAYLAND_DISPLAY
}
