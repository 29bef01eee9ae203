# shellcheck disable=SC2034,SC2154  # its names are for the scripts that source it, which set work
# Shared by the black-box tests that log visits: the windows' titles, a small
# working folder in code page 932, and the keys that log and save a visit in
# an open entry window. Source it after display.bash.

main_title='保健室利用者メイン'
internal_title='保健室来室者者記入（内科的）'
surgical_title='保健室来室者者記入（外科）'
box_title='hokenshitsu'
confirm_title='確認'

cp932() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }

# A small working folder at $folder in code page 932 with CR LF, with IBM
# extension kanji (髙, 﨑) in the students' names.
make_folder() {
  folder="$work/folder"
  mkdir -p "$folder/class"
  cp932 $'1-1\r\n1-2\r\n' >"$folder/Class.TXT"
  cp932 $'01,髙橋　一郎,男\r\n02,山﨑　花子,女\r\n' >"$folder/class/1-1.CSV"
  cp932 $'頭痛\r\n腹痛\r\n' >"$folder/内科ITEM.CSV"
  cp932 $'擦り傷\r\n打撲\r\n' >"$folder/外科ITEM.CSV"
}

# The internal-medicine line that enter_visit stores for the first student.
first_student_internal='"08:05"," :","1-1","01","髙橋　一郎","男","頭痛","","","","","","","","","","","",""'

# Presses keys with a short pause, so that each reaches its widget.
keys() {
  xdotool key --delay 60 "$@"
  sleep 0.3
}
tabs() {
  local list=()
  for ((i = 0; i < $1; i++)); do list+=(Tab); done
  keys "${list[@]}"
}

# Enters a visit in the entry window that has the focus on 保存: class 1-1,
# the student $1 Downs into its roster, the first complaint, arrival 08:05,
# then 記入. $2 is the Tabs from the complaint box to the arrival-hour box,
# $3 those from the arrival-minute box back to 記入: in the internal window
# 14 (記入, the list, ComboBox4 to 13, 終了, the arrival hour) and 14 (削除,
# ComboBox16 to 19, 修正, 退室, 元に戻す, 保存, the date box, the class,
# student and complaint boxes, 記入); in the surgical window 8 and 16.
enter_visit() {
  local downs=() to_arrival=$2 back_to_enter=$3
  for ((i = 0; i < $1; i++)); do downs+=(Down); done
  tabs 2                   # the date box, then the class box
  keys Down                # 1-1: its roster fills the student box
  tabs 1
  keys "${downs[@]}"
  tabs 1
  keys Down                # the first complaint
  tabs "$to_arrival"
  keys 0 8                 # arrival hour 08
  tabs 1
  keys 0 5                 # arrival minute 05
  tabs "$back_to_enter"
  keys Return              # 記入
}

# From 記入: back to 保存, Yes to the question, OK to 保存しました！
save_from_enter() {
  keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
  keys Return              # 保存
  wait_for_active "$confirm_title"
  keys Return              # はい, the default
  wait_for_active "$box_title"
  keys Return              # 保存しました！ (and what was kept)
}

# Fails unless the day log $1 of $folder holds exactly the lines $2 (UTF-8,
# each followed by CR LF in the file).
expect_log() {
  local file=$1 lines=$2
  [ -f "$folder/$file" ] || fail "no day log $file; the folder holds: $(ls -a "$folder")"
  if ! cmp -s <(cp932 "$lines") "$folder/$file"; then
    fail "$file holds $(iconv -f CP932 -t UTF-8 <"$folder/$file" | od -c | head -20), not $lines"
  fi
}
