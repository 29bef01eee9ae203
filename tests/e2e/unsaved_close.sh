#!/usr/bin/env bash
# Logs a visit in the real program, presses 終了 before saving and answers
# the question with いいえ: the window stays with its visit, which 保存 then
# writes; the day log's bytes are compared with the expected ones.
# Usage: unsaved_close.sh PROGRAM
set -euo pipefail

name=unsaved_close
source "$(dirname "$0")/lib/display.bash"
source "$(dirname "$0")/lib/visits.bash"
program_argument "$1"
on_own_display "$@"

make_folder

start_window_manager
start_program "$program" "$folder"
wait_for_active "$main_title"
today=$(date +%Y-%m-%d)

keys Return                # 内科入力
wait_for_active "$box_title"
keys Return                # 内科的保健室来室記録データがありません
wait_for_active "$internal_title"
enter_visit 1 14 14

tabs 12                    # the list, ComboBox4 to 13, 終了
keys Return                # 終了: a visit is not saved
wait_for_active "$box_title"
keys Return                # いいえ, the default
wait_for_active "$internal_title"
[ ! -e "$folder/${today}H.CSV" ] || fail "the day log was written before 保存"

tabs 11                    # ComboBox14, 15, 削除, ComboBox16 to 19, 修正, 退室, 元に戻す, 保存
keys Return                # 保存
wait_for_active "$confirm_title"
keys Return                # はい
wait_for_active "$box_title"
keys Return                # 保存しました！
wait_until_gone "$internal_title"
wait_for_active "$main_title"
xdotool key alt+F4
expect_clean_exit "closing the main window"

expect_log "${today}H.CSV" "$first_student_internal"$'\r\n'
echo "$name: いいえ kept the visit, and 保存 wrote it byte for byte"
