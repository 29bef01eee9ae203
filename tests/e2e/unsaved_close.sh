#!/usr/bin/env bash
# Logs a visit in the real program, presses 終了 before saving and answers
# the question with いいえ: the window stays with its visit, which 保存 then
# writes; the day log's bytes are compared with the expected ones.
# Usage: unsaved_close.sh PROGRAM
set -euo pipefail

name=unsaved_close
source "$(dirname "$0")/lib/display.bash"
program_argument "$1"
on_own_display "$@"

main_title='保健室利用者メイン'
internal_title='保健室来室者者記入（内科的）'
box_title='hokenshitsu'
confirm_title='確認'

cp932() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }
folder="$work/folder"
mkdir -p "$folder/class"
cp932 $'1-1\r\n' >"$folder/Class.TXT"
cp932 $'01,髙橋　一郎,男\r\n' >"$folder/class/1-1.CSV"
cp932 $'頭痛\r\n' >"$folder/内科ITEM.CSV"
cp932 $'擦り傷\r\n' >"$folder/外科ITEM.CSV"

start_window_manager
start_program "$program" "$folder"
wait_for_active "$main_title"
today=$(date +%Y-%m-%d)

keys() {
  xdotool key --delay 60 "$@"
  sleep 0.3
}
tabs() {
  local list=()
  for ((i = 0; i < $1; i++)); do list+=(Tab); done
  keys "${list[@]}"
}

keys Return                # 内科入力
wait_for_active "$box_title"
keys Return                # 内科的保健室来室記録データがありません
wait_for_active "$internal_title"
tabs 2                     # the date box, then the class box
keys Down                  # 1-1
tabs 1
keys Down                  # 01,髙橋　一郎,男
tabs 1
keys Down                  # 頭痛
tabs 14                    # 記入, the list, ComboBox4 to 13, 終了, the arrival hour
keys 0 8
tabs 1
keys 0 5
tabs 11                    # 削除, ComboBox16 to 19, 保存, the date box, 3 boxes, 記入
keys Return                # 記入

tabs 12                    # the list, ComboBox4 to 13, 終了
keys Return                # 終了: a visit is not saved
wait_for_active "$box_title"
keys Return                # いいえ, the default
wait_for_active "$internal_title"
[ ! -e "$folder/${today}H.CSV" ] || fail "the day log was written before 保存"

tabs 8                     # ComboBox14, 15, 削除, ComboBox16 to 19, 保存
keys Return                # 保存
wait_for_active "$confirm_title"
keys Return                # はい
wait_for_active "$box_title"
keys Return                # 保存しました！
wait_until_gone "$internal_title"
wait_for_active "$main_title"
xdotool key alt+F4
expect_clean_exit "closing the main window"

expected='"08:05"," :","1-1","01","髙橋　一郎","男","頭痛","","","","","","","","","","","",""'
file="${today}H.CSV"
[ -f "$folder/$file" ] || fail "no day log $file; the folder holds: $(ls "$folder")"
if ! cmp -s <(cp932 "$expected"$'\r\n') "$folder/$file"; then
  fail "$file holds $(iconv -f CP932 -t UTF-8 <"$folder/$file"), not $expected"
fi
echo "$name: いいえ kept the visit, and 保存 wrote it byte for byte"
