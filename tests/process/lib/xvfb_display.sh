# Sourced by the window tests.
#
# start_xvfb DIR starts a 1280 x 720 Xvfb on a display number the server picks itself
# (-displayfd), so window tests running side by side never share one; it sets DISPLAY and
# xpid (for the caller's cleanup), waits until the server answers, and returns 1 when none
# came up.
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
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.2; done
}

# start_window_game BIN DIR starts the game on the shipped assets with its data in DIR/data
# (its output in DIR/out and DIR/log), waits for its window and focuses it; sets gpid and
# wid, and ends the test when no window came up.
start_window_game() {
  "$1" --assets "$tests/../assets" --data-dir "$2/data" --verbose >"$2/out" 2>"$2/log" &
  gpid=$!
  wid=""
  for _ in $(seq 150); do
    wid=$(xdotool search --name Wildscope 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    sleep 0.2
  done
  [ -n "$wid" ] || { echo "no game window"; cat "$2/out" "$2/log"; exit 1; }
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
}
