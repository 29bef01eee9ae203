#!/usr/bin/env bash
# Logs one visit of each kind in the real program with the keyboard alone, as
# a teacher would, and compares the day logs' bytes with the expected ones:
# Enter opens the internal-medicine window from the first focus, OK answers
# "no visits yet", the class, student and complaint are chosen with the arrow
# keys and the arrival time typed, 記入 adds the line, 保存 and Yes save it.
# Usage: keyboard_visit.sh PROGRAM
set -euo pipefail

name=keyboard_visit
source "$(dirname "$0")/lib/display.bash"
source "$(dirname "$0")/lib/visits.bash"
program_argument "$1"
on_own_display "$@"

make_folder

start_window_manager
start_program "$program" "$folder"
wait_for_active "$main_title"
today=$(date +%Y-%m-%d)

# Logs and saves a visit of the first student in the open entry window; the
# Tabs as enter_visit takes them.
log_one_visit() {
  enter_visit 1 "$1" "$2"
  save_from_enter
}

# Internal medicine: Enter on the first focus (内科入力).
keys Return
wait_for_active "$box_title"
keys Return                # 内科的保健室来室記録データがありません
wait_for_active "$internal_title"
log_one_visit 14 14
wait_until_gone "$internal_title"
wait_for_active "$main_title"

# Surgical: 外科入力 is three Tabs from the first focus.
tabs 3
keys Return
wait_for_active "$box_title"
keys Return                # 外科的保健室来室記録データがありません
wait_for_active "$surgical_title"
log_one_visit 8 16
wait_until_gone "$surgical_title"
wait_for_active "$main_title"
xdotool key alt+F4
expect_clean_exit "closing the main window"

expect_log "${today}H.CSV" "$first_student_internal"$'\r\n'
expect_log "${today}G.CSV" '"08:05",":","1-1","01","髙橋　一郎","男","","擦り傷","","","","","","",""'$'\r\n'
echo "$name: both day logs hold the visit, byte for byte"
