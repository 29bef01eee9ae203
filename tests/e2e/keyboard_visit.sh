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
program_argument "$1"
on_own_display "$@"

main_title='保健室利用者メイン'
internal_title='保健室来室者者記入（内科的）'
surgical_title='保健室来室者者記入（外科）'
box_title='hokenshitsu'
confirm_title='確認'

# A small working folder in code page 932 with CR LF, with an IBM extension
# kanji (髙) in the student's name.
cp932() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }
folder="$work/folder"
mkdir -p "$folder/class"
cp932 $'1-1\r\n1-2\r\n' >"$folder/Class.TXT"
cp932 $'01,髙橋　一郎,男\r\n02,山﨑　花子,女\r\n' >"$folder/class/1-1.CSV"
cp932 $'頭痛\r\n腹痛\r\n' >"$folder/内科ITEM.CSV"
cp932 $'擦り傷\r\n打撲\r\n' >"$folder/外科ITEM.CSV"

start_window_manager
start_program "$program" "$folder"
wait_for_active "$main_title"
today=$(date +%Y-%m-%d)

# Presses keys with a short pause, so that each reaches its widget.
keys() {
  xdotool key --delay 60 "$@"
  sleep 0.3
}
tabs() {
  local n=$1
  local list=()
  for ((i = 0; i < n; i++)); do list+=(Tab); done
  keys "${list[@]}"
}

# Logs a visit in the open entry window: $1 Tabs from the complaint box to
# the arrival-hour box, $2 Tabs from the arrival-minute box back to 記入.
log_one_visit() {
  local to_arrival=$1 back_to_enter=$2
  tabs 2                   # the date box, then the class box
  keys Down                # 1-1: its roster fills the student box
  tabs 1
  keys Down                # 01,髙橋　一郎,男
  tabs 1
  keys Down                # the first complaint
  tabs "$to_arrival"
  keys 0 8                 # arrival hour 08
  tabs 1
  keys 0 5                 # arrival minute 05
  tabs "$back_to_enter"
  keys Return              # 記入
  keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab   # back to 保存
  keys Return
  wait_for_active "$confirm_title"
  keys Return              # はい, the default
  wait_for_active "$box_title"
  keys Return              # 保存しました！
}

# Internal medicine: Enter on the first focus (内科入力).
keys Return
wait_for_active "$box_title"
keys Return                # 内科的保健室来室記録データがありません
wait_for_active "$internal_title"
# From the complaint box: 記入, the list, ComboBox4 to ComboBox13, 終了, the
# arrival hour; from the arrival minute: 削除, ComboBox16 to 19, 保存, the
# date box, the class, student and complaint boxes, 記入.
log_one_visit 14 11
wait_until_gone "$internal_title"
wait_for_active "$main_title"

# Surgical: 外科入力 is three Tabs from the first focus.
tabs 3
keys Return
wait_for_active "$box_title"
keys Return                # 外科的保健室来室記録データがありません
wait_for_active "$surgical_title"
# From the complaint box: 記入, the list, ComboBox4 to 7, 終了, the arrival
# hour; from the arrival minute: 削除, ComboBox8 to 11, 15, 14, 保存, the date
# box, the class, student and complaint boxes, 記入.
log_one_visit 8 13
wait_until_gone "$surgical_title"
wait_for_active "$main_title"
xdotool key alt+F4
expect_clean_exit "closing the main window"

expect_log() {
  local file=$1 line=$2
  [ -f "$folder/$file" ] || fail "no day log $file; the folder holds: $(ls "$folder")"
  if ! cmp -s <(cp932 "$line"$'\r\n') "$folder/$file"; then
    fail "$file holds $(iconv -f CP932 -t UTF-8 <"$folder/$file" | od -c | head -20), not $line"
  fi
  echo "$name: $file holds the visit, byte for byte"
}
expect_log "${today}H.CSV" '"08:05"," :","1-1","01","髙橋　一郎","男","頭痛","","","","","","","","","","","",""'
expect_log "${today}G.CSV" '"08:05",":","1-1","01","髙橋　一郎","男","","擦り傷","","","","","","",""'
