#!/usr/bin/env bash
# The statistics stay open while a student walks in: 集計 opens the month's
# statistics, a click on 内科入力 in the main window opens the entry window
# at once, a visit is logged and saved, and the statistics window, still
# open, already counts it: its CSV export, made right after, holds the
# visit. Esc then closes the statistics window.
# Usage: statistics_beside_entry.sh PROGRAM
set -euo pipefail

name=statistics_beside_entry
source "$(dirname "$0")/lib/display.bash"
source "$(dirname "$0")/lib/visits.bash"
program_argument "$1"
on_own_display "$@"

statistics_title='集計 - 保健室来室状況'
export_title='CSV に書き出す'

make_folder
start_window_manager
start_program "$program" "$folder"
wait_for_active "$main_title"

# 集計 is four Tabs from the first focus (内科入力, the date, 終了, 外科入力).
tabs 4
keys Return
wait_for_active "$statistics_title"

# The teacher brings the main window to the front and clicks 内科入力 (the
# button's middle in the main window's layout).
main_window=$(window_named "$main_title") || fail "no main window"
timeout 5 xdotool windowactivate --sync "$main_window" >/dev/null 2>&1 || true
wait_for_active "$main_title"
xdotool mousemove --window "$main_window" 580 192 click 1
wait_for_active "$box_title"
keys Return                # 内科的保健室来室記録データがありません
wait_for_active "$internal_title"
enter_visit 1 14 14
save_from_enter
wait_until_gone "$internal_title"

# Back in the statistics window: from the first period box, Shift+Tab goes
# round to 閉じる, 印刷, PDF and CSV.
statistics_window=$(window_named "$statistics_title") || fail "the statistics window went away"
timeout 5 xdotool windowactivate --sync "$statistics_window" >/dev/null 2>&1 || true
wait_for_active "$statistics_title"
keys shift+Tab shift+Tab shift+Tab shift+Tab
keys Return                # CSV
wait_for_active "$export_title"
keys Return                # the name it suggests, in the working folder
wait_until_gone "$export_title"

report=$(find "$folder" -maxdepth 1 -name '*.csv' | head -n 1)
[ -n "$report" ] || fail "no CSV was written; the folder holds: $(ls -a "$folder")"
text=$(iconv -f CP932 -t UTF-8 <"$report" | tr -d '\r')
grep -qx '頭痛,1,0,1' <<<"$text" || fail "the statistics did not count the visit saved; the CSV holds: $text"
grep -qx '合計,1,0,1' <<<"$text" || fail "the month's total is not the visit saved; the CSV holds: $text"

wait_for_active "$statistics_title"
keys Escape
wait_until_gone "$statistics_title"
wait_for_active "$main_title"
xdotool key alt+F4
expect_clean_exit "closing the main window"
echo "$name: the statistics, open while a visit was logged, counted it at once"
