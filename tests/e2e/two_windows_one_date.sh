#!/usr/bin/env bash
# Two copies of the real program on one working folder, as on the health-room
# PC and the staff-room PC: both open today's internal-medicine window while
# the day has no visits yet; the first logs a visit and saves, then the
# second logs another and saves. The day log must hold both visits.
# Usage: two_windows_one_date.sh PROGRAM
set -euo pipefail

name=two_windows_one_date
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
cp932 $'1-1\r\n1-2\r\n' >"$folder/Class.TXT"
cp932 $'01,髙橋　一郎,男\r\n02,山﨑　花子,女\r\n' >"$folder/class/1-1.CSV"
cp932 $'頭痛\r\n腹痛\r\n' >"$folder/内科ITEM.CSV"
cp932 $'擦り傷\r\n打撲\r\n' >"$folder/外科ITEM.CSV"

keys() {
  xdotool key --delay 60 "$@"
  sleep 0.3
}
tabs() {
  local list=()
  for ((i = 0; i < $1; i++)); do list+=(Tab); done
  keys "${list[@]}"
}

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
  tabs 2                   # the date box, then the class box
  keys Down                # 1-1
  tabs 1
  local downs=()
  for ((i = 0; i < $2; i++)); do downs+=(Down); done
  keys "${downs[@]}"
  tabs 1
  keys Down                # 頭痛
  tabs 14
  keys 0 8                 # arrival 08:05
  tabs 1
  keys 0 5
  tabs 11
  keys Return              # 記入
  keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
  keys Return              # 保存
  wait_for_active "$confirm_title"
  keys Return              # はい
  wait_for_active "$box_title"
  keys Return              # 保存しました！ (and what was kept)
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

expected=$(cp932 '"08:05"," :","1-1","01","髙橋　一郎","男","頭痛","","","","","","","","","","","",""'$'\r\n''"08:05"," :","1-1","02","山﨑　花子","女","頭痛","","","","","","","","","","","",""'$'\r\n' | od -An -tx1)
[ -f "$folder/${today}H.CSV" ] || fail "no day log; the folder holds: $(ls -a "$folder")"
if [ "$(od -An -tx1 <"$folder/${today}H.CSV")" != "$expected" ]; then
  fail "the day log holds $(iconv -f CP932 -t UTF-8 <"$folder/${today}H.CSV"), not both visits"
fi
leftovers=$(ls -A "$folder" | grep -v -x -e Class.TXT -e class -e "内科ITEM.CSV" -e "外科ITEM.CSV" -e "${today}H.CSV" -e backup || true)
[ -z "$leftovers" ] || fail "stray files: $leftovers"
echo "$name: the day log holds the visits of both windows, byte for byte"
