#!/usr/bin/env bash
# Two copies of the real program on one working folder, as on the health-room
# PC and the staff-room PC: both open today's internal-medicine window while
# the day has no visits yet; the first logs a visit and saves, then the
# second logs another and saves. The day log must hold both visits.
# Usage: two_windows_one_date.sh PROGRAM
set -euo pipefail

name=two_windows_one_date
source "$(dirname "$0")/lib/display.bash"
source "$(dirname "$0")/lib/visits.bash"
program_argument "$1"
on_own_display "$@"

make_folder

# The window of that title that belongs to the process, made active.
activate_of() {
  local pid=$1 title=$2 window
  wait_for 30 xdotool search --all --onlyvisible --pid "$pid" --name "^$title\$" || fail "process $pid shows no $title"
  window=$(xdotool search --all --onlyvisible --pid "$pid" --name "^$title\$" | head -n 1)
  timeout 5 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  wait_for 10 bash -c '[ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]' active "$window" ||
    fail "the $title of process $pid did not become active"
}

# Opens the internal-medicine window of the program from its main window.
open_internal() {
  activate_of "$1" "$main_title"
  keys Return              # 内科入力, the first focus
  wait_for_active "$box_title"
  keys Return              # 内科的保健室来室記録データがありません
  activate_of "$1" "$internal_title"
}

# Logs the student that is $2 Downs into the roster, then saves.
log_and_save() {
  activate_of "$1" "$internal_title"
  enter_visit "$2" 14 14
  save_from_enter
  wait_for 20 bash -c "! xdotool search --all --onlyvisible --pid $1 --name '^$internal_title\$'" ||
    fail "the entry window of process $1 did not close"
}

start_window_manager
start_program "$program" "$folder"
first=$program_pid
open_internal "$first"
start_program "$program" "$folder"
second=$program_pid
open_internal "$second"

log_and_save "$first" 1
log_and_save "$second" 2
today=$(date +%Y-%m-%d)

expect_log "${today}H.CSV" "$first_student_internal"$'\r\n''"08:05"," :","1-1","02","山﨑　花子","女","頭痛","","","","","","","","","","","",""'$'\r\n'
leftovers=$(find "$folder" -mindepth 1 -maxdepth 1 -printf '%f\n' | grep -v -x -e Class.TXT -e class -e "内科ITEM.CSV" -e "外科ITEM.CSV" -e "${today}H.CSV" -e backup -e recovery || true)
[ -z "$leftovers" ] || fail "stray files: $leftovers"
[ -z "$(ls -A "$folder/recovery" 2>/dev/null)" ] || fail "the saves left $(ls -A "$folder/recovery")"
echo "$name: the day log holds the visits of both windows, byte for byte"
