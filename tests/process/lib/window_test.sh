# Sourced by the window tests: their display, game, console and checks.
#
# start_xvfb DIR starts a 1280 x 720 Xvfb on a display number the server picks itself
# (-displayfd), so window tests running side by side never share one; it sets DISPLAY and
# xpid (for window_test_end), waits until the server answers, and returns 1 when none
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

# window_test_begin: the common start of a window test. Skips (exit 0) where Xvfb or xdotool
# is missing, makes the test's folder `dir`, and on exit ends the game (gpid), the display
# (xpid) and removes the folder.
window_test_begin() {
  if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "skipped: Xvfb or xdotool is missing"
    exit 0
  fi
  dir=$(mktemp -d)
  gpid="" xpid="" wid=""
  trap window_test_end EXIT
}
window_test_end() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$dir"
}

# One console line: open it with the key under Escape, type, run, close it the same way.
console() {
  xdotool key grave
  sleep 0.3
  xdotool type --delay 5 "$1"
  xdotool key Return
  sleep 0.3
  xdotool key grave
  sleep 0.3
}

# check_reply WORD VALUE WHAT: the log's reply to the console line `print WORD` shows VALUE;
# otherwise says what failed and counts it in `fails`.
fails=0
check_reply() {
  console "print $1"
  sleep 0.3
  if ! grep -qF "CONSOLE: print $1 -> $2" "$dir/log"; then
    echo "FAIL: $3: $1 is not $2 ($(grep -F "CONSOLE: print $1 ->" "$dir/log" | tail -1))"
    fails=$((fails + 1))
  fi
}

# stop_game ends the running game (gpid) and waits for it, so a second can use its data.
stop_game() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null && wait "$gpid" 2>/dev/null
  gpid=""
}

# wait_for_menu: lets the launch run its course to the menu (the splash, perhaps an
# advertisement, which it finishes), so that it cannot replace a scene loaded next.
wait_for_menu() {
  for _ in $(seq 60); do
    console "print scene.index"
    grep -qF "CONSOLE: print scene.index -> 2" "$dir/log" && break
    grep -qF "CONSOLE: print AdSdk.showing -> app-open" "$dir/log" && console "ads finish"
    console "print AdSdk.showing"
    sleep 0.5
  done
}

# read_value WORD: the game's last reply to the console line `print WORD`.
read_value() {
  console "print $1"
  sleep 0.3
  grep -F "CONSOLE: print $1 ->" "$dir/log" | tail -1 | sed 's/.*-> //'
}

# check WORD VALUE WHAT: WORD reads exactly VALUE now; otherwise says what failed and counts
# it in `fails`.
check() {
  local v
  v=$(read_value "$1")
  if [ "$v" != "$2" ]; then
    echo "FAIL: $3: $1 is '$v', not '$2'"
    fails=$((fails + 1))
  fi
}

# tap PATH: a press held long enough for a slow frame to see it, at the control's centre.
tap() {
  local p x y
  p=$(read_value "@$1.screenCenter" | tr -d '(),')
  read -r x y _ <<<"$p"
  [ -n "$y" ] || { echo "FAIL: no place for $1"; fails=$((fails + 1)); return; }
  x=${x%.*} y=${y%.*}
  xdotool mousemove --window "$wid" "$x" $((720 - y))
  xdotool mousedown 1
  sleep 0.4
  xdotool mouseup 1
  sleep 0.6
}
