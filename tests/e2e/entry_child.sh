#!/usr/bin/env bash
# What 記入 records is the child the window shows, in the real program with
# the keyboard alone: a class typed key by key raises no box, two 記入 in a
# row record one child, a temperature stays with its child, a child of
# another class is never recorded under the class chosen after, and a long
# roster name, a roster without a sex column and a name typed by hand are
# stored whole.
# Usage: entry_child.sh PROGRAM
set -euo pipefail

name=entry_child
source "$(dirname "$0")/lib/display.bash"
source "$(dirname "$0")/lib/visits.bash"
program_argument "$1"
on_own_display "$@"

make_folder
cp932 $'01,髙橋　一郎,男\r\n02,山﨑　花子,女\r\n03,ウィリアムズ　エミリー,女\r\n' >"$folder/class/1-1.CSV"
cp932 $'番号,氏名\r\n01,阿部　蒼\r\n' >"$folder/class/1-2.CSV"

start_window_manager
start_program "$program" "$folder"
wait_for_active "$main_title"
today=$(date +%Y-%m-%d)

keys Return                # 内科入力
wait_for_active "$box_title"
keys Return                # 内科的保健室来室記録データがありません
wait_for_active "$internal_title"

# No box may come up while a class is typed: it would take the keys.
no_box() {
  sleep 0.5
  if xdotool search --onlyvisible --name "^$box_title\$" >/dev/null 2>&1; then fail "a box came up: $1"; fi
}
enter() { keys ctrl+Return; }

tabs 2                     # the date box, then the class box
keys 1 minus 1             # 1-1, typed
no_box "while 1-1 was typed"
tabs 1
keys Down                  # 01 髙橋　一郎
tabs 1
keys Down                  # 頭痛
tabs 20                    # 記入, the list, ComboBox4 to 13, 終了, 14, 15, 削除, 16 to 18, the temperature
keys 3 7 period 8
enter
enter                      # no student chosen: nothing more
tabs 7                     # 修正, 退室, 元に戻す, 保存, the date box, the class box, the student box
keys Down                  # 02 山﨑　花子, no temperature of her own
enter
keys Down                  # 03 ウィリアムズ　エミリー
enter
keys Up                    # 山﨑　花子 chosen again...
keys shift+Tab ctrl+a
keys 1 minus 2             # ...and another class typed: she is no child of it
no_box "while 1-2 was typed"
enter
tabs 1
keys Down                  # 01 阿部　蒼: the heading is no student
enter
keys ctrl+a
xdotool type --delay 80 '転入　花子'
sleep 0.3
enter

keys ctrl+s
wait_for_active "$confirm_title"
keys Return                # はい
wait_for_active "$box_title"
keys Return                # 保存しました！
wait_until_gone "$internal_title"
wait_for_active "$main_title"
xdotool key alt+F4
expect_clean_exit "closing the main window"

log="$folder/${today}H.CSV"
[ -f "$log" ] || fail "no day log; the folder holds: $(ls -a "$folder")"
# The arrival times are the clock's: each line from its second column on.
got=$(iconv -f CP932 -t UTF-8 <"$log" | tr -d '\r' | sed 's/^"[^"]*",//' | LC_ALL=C sort)
rest='"頭痛","","","","","","","","","","","",'
expected=$(LC_ALL=C sort <<LINES
" :","1-1","01","髙橋　一郎","男",$rest"37.8"
" :","1-1","02","山﨑　花子","女",$rest""
" :","1-1","03","ウィリアムズ　エミリー","女",$rest""
" :","1-2","01","阿部　蒼","  ",$rest""
" :","1-2","","転入　花子","  ",$rest""
LINES
)
[ "$got" = "$expected" ] || fail "the day log holds
$got
and not
$expected"
echo "$name: each child recorded once, whole, with its own temperature"
