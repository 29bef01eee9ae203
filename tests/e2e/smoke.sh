#!/usr/bin/env bash
# Starts the real program in an empty working folder under a virtual display
# with a window manager, waits for the main window and ends the program in
# each of the user's ways: the title bar's close (Alt+F4), the exit button,
# and Tab, Tab, Enter from the first focus. Each must end it at once with
# exit code 0. Usage: smoke.sh PROGRAM [SOURCE_FOLDER]
set -euo pipefail

program=$(realpath "$1")
[ -x "$program" ] || { echo "smoke: no program at $program" >&2; exit 1; }
title='保健室利用者メイン'

if [ -z "${SMOKE_ON_DISPLAY:-}" ]; then
  # A display of our own, whatever DISPLAY says; the whole run is bounded.
  exec timeout -k 10 240 xvfb-run -a -s "-screen 0 1280x1024x24" \
    env SMOKE_ON_DISPLAY=1 bash "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "smoke: $*" >&2
  if [ -s "$work/program.log" ]; then sed 's/^/  program: /' "$work/program.log" >&2; fi
  exit 1
}

# Polls a command every 0.2 s for at most $1 seconds.
wait_for() {
  local seconds=$1
  shift
  local tries=$((seconds * 5))
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.2
  done
}

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 20 xprop -root _NET_SUPPORTING_WM_CHECK || fail "the window manager did not start"
sleep 0.5

start_program() {
  (cd "$work/folder" && exec "$program") >"$work/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
  wait_for 30 xdotool search --onlyvisible --name "^$title\$" || fail "no window named $title appeared"
  window=$(xdotool search --onlyvisible --name "^$title\$" | head -n 1)
  # Keys go to the active window.
  wait_for 10 test "$(xdotool getactivewindow 2>/dev/null)" = "$window" ||
    timeout 5 xdotool windowactivate --sync "$window" || fail "the main window did not become active"
}

expect_clean_exit() {
  local how=$1
  wait_for 10 bash -c "! kill -0 $program_pid" || fail "$how: the program is still running"
  local code=0
  wait "$program_pid" || code=$?
  [ "$code" -eq 0 ] || fail "$how: exit code $code"
  echo "smoke: $how ends the program with code 0"
}

mkdir -p "$work/folder"

# The frame is 712 x 697, centred on the 1280 x 1024 screen.
start_program
wait_for 10 bash -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q =" || fail "the window manager framed no window"
read -r x y w h < <(xwininfo -id "$window" | awk '
  /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
  /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
outer_w=$((w + left + right))
outer_h=$((h + top + bottom))
outer_x=$((x - left))
outer_y=$((y - top))
[ "$outer_w" -eq 712 ] && [ "$outer_h" -eq 697 ] || fail "the frame is ${outer_w} x ${outer_h}, not 712 x 697"
dx=$((outer_x - (1280 - 712) / 2))
dy=$((outer_y - (1024 - 697) / 2))
[ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] || fail "the frame stands at $outer_x,$outer_y, not centred"
echo "smoke: the frame is 712 x 697 at $outer_x,$outer_y"
xdotool key alt+F4
expect_clean_exit "closing the window (Alt+F4)"

start_program
# The exit button 終了 lies at 512,40, 128 x 41 in the client area.
xdotool mousemove --window "$window" 576 60 click 1
expect_clean_exit "the exit button"

start_program
# The first focus is on 内科入力; Tab leaves the date picker at once.
xdotool key Tab Tab Return
expect_clean_exit "Tab, Tab, Enter"

[ -z "$(ls -A "$work/folder")" ] || fail "the program wrote into its working folder: $(ls -A "$work/folder")"
