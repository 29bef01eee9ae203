#!/usr/bin/env bash
# A visit forgotten yesterday, logged in today's window by changing its date
# box: the save says both dates and counts, Enter goes ahead, and only the
# visit entered goes into yesterday's log; today's visits stay in today's.
# Usage: another_date.sh PROGRAM
set -euo pipefail

name=another_date
source "$(dirname "$0")/lib/display.bash"
source "$(dirname "$0")/lib/visits.bash"
program_argument "$1"
on_own_display "$@"

make_folder
today=$(date +%Y-%m-%d)
yesterday=$(date -d yesterday +%Y-%m-%d)
today_log='"09:00"," :","1-1","02","山﨑　花子","女","腹痛","","","","","","","","","","","",""'$'\r\n'
cp932 "$today_log" >"$folder/${today}H.CSV"

start_window_manager
start_program "$program" "$folder"
wait_for_active "$main_title"
keys Return                # 内科入力: today's visit is loaded
wait_for_active "$internal_title"
tabs 1                     # the date box
keys ctrl+a
xdotool type --delay 80 "設定日:$(date -d yesterday +%Y/%m/%d)"
sleep 0.3
keys shift+Tab             # back to 保存, where enter_visit starts
enter_visit 1 14 14
keys ctrl+s
wait_for_active "$confirm_title"
keys Return                # はい
wait_for_active "$box_title"
keys Return                # the dates and counts: the default goes ahead
wait_for_active "$box_title"
keys Return                # 保存しました！
wait_until_gone "$internal_title"
wait_for_active "$main_title"
xdotool key alt+F4
expect_clean_exit "closing the main window"

expect_log "${yesterday}H.CSV" "$first_student_internal"$'\r\n'
expect_log "${today}H.CSV" "$today_log"
echo "$name: the visit entered went to the other date, today's stayed"
