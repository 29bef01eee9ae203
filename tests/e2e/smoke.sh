#!/usr/bin/env bash
# Starts the real program in an empty working folder, where はじめの設定
# comes up by itself and Esc closes it, waits for the main window and ends
# the program in each of the user's ways: the title bar's
# close (Alt+F4), the exit button, and Tab, Tab, Enter from the first focus.
# Each must end it at once with exit code 0. Usage: smoke.sh PROGRAM
set -euo pipefail

name=smoke
source "$(dirname "$0")/lib/display.bash"
program_argument "$1"
on_own_display "$@"

title='保健室利用者メイン'
# A folder without a class list: the window はじめの設定 comes by itself.
dismiss_setup() {
  wait_for_active 'はじめの設定'
  xdotool key Escape
  wait_until_gone 'はじめの設定'
}
start_window_manager
mkdir -p "$work/folder"

# The frame is 712 x 697, centred on the 1280 x 1024 screen.
start_program "$program" "$work/folder"
dismiss_setup
wait_for_active "$title"
window=$(window_named "$title")
read -r x y w h < <(xwininfo -id "$window" | awk '
  /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
  /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
outer_w=$((w + left + right))
outer_h=$((h + top + bottom))
outer_x=$((x - left))
outer_y=$((y - top))
# Under Wine the program sizes and centres the Windows frame, whose borders
# and title bar Wine reckons by its own metrics, while the window manager
# draws a frame of its own: there that frame may be 2 pixels larger, and
# stand a few pixels lower.
slack=0 off_centre=1
[[ "$program" == *.exe ]] && slack=2 off_centre=5
dw=$((outer_w - 712))
dh=$((outer_h - 697))
[ "$dw" -ge 0 ] && [ "$dw" -le "$slack" ] && [ "$dh" -ge 0 ] && [ "$dh" -le "$slack" ] ||
  fail "the frame is ${outer_w} x ${outer_h}, not 712 x 697"
dx=$((outer_x - (1280 - outer_w) / 2))
dy=$((outer_y - (1024 - outer_h) / 2))
[ "${dx#-}" -le "$off_centre" ] && [ "${dy#-}" -le "$off_centre" ] ||
  fail "the frame stands at $outer_x,$outer_y, not centred"
echo "$name: the frame is $outer_w x $outer_h at $outer_x,$outer_y"
xdotool key alt+F4
expect_clean_exit "closing the window (Alt+F4)"
echo "$name: closing the window ends the program with code 0"

start_program "$program" "$work/folder"
dismiss_setup
wait_for_active "$title"
# The exit button 終了 lies at 512,40, 128 x 41 in the client area.
xdotool mousemove --window "$(window_named "$title")" 576 60 click 1
expect_clean_exit "the exit button"
echo "$name: the exit button ends the program with code 0"

start_program "$program" "$work/folder"
dismiss_setup
wait_for_active "$title"
# The first focus is on 内科入力; Tab leaves the date picker at once.
xdotool key Tab Tab Return
expect_clean_exit "Tab, Tab, Enter"
echo "$name: Tab, Tab, Enter ends the program with code 0"

[ -z "$(ls -A "$work/folder")" ] || fail "the program wrote into its working folder: $(ls -A "$work/folder")"
