#!/usr/bin/env bash
# A surgical visit sent to a doctor, logged and saved with the keyboard, is
# offered as an injury-benefit case; Enter makes it, the teacher marks the
# report written and gives two months of costs that together reach 500
# points; the ledger, opened from the main window, writes its workbook, which
# lists the case as one to file (提出待ち) with its 550 points.
set -euo pipefail

name=injury_case
source "$(dirname "$0")/lib/display.bash"
source "$(dirname "$0")/lib/visits.bash"
program_argument "$1"
on_own_display "$@"

make_folder
start_window_manager
start_program "$program" "$folder"
wait_for_active "$main_title"

downs() {
  local list=()
  for ((i = 0; i < $1; i++)); do list+=(Down); done
  keys "${list[@]}"
}

tabs 3
keys Return                # 外科入力
wait_for_active "$box_title"
keys Return                # 外科的保健室来室記録データがありません
wait_for_active "$surgical_title"
tabs 2
keys Down                  # class 1-1
tabs 1
keys Down                  # 髙橋　一郎
tabs 1
keys Down                  # 擦り傷
tabs 12                    # 記入, the list, the parts, the cause, 終了, the arrival, 削除, the temperature, 発生日時
downs 12                   # 部活中
tabs 1
downs 7                    # 医療受診（担任）
for ((i = 0; i < 12; i++)); do keys shift+Tab; done
keys Return                # 記入
save_from_enter
wait_until_gone "$surgical_title"

wait_for_active "$box_title" # 災害共済給付の記録を作りますか？
keys Return                # 記録を作る
wait_for_active '災害共済給付の記録'
keys alt+d Down            # 傷病名: 骨折
keys alt+r                 # the report is written
month=$(date +%Y/%m)
keys alt+a                 # the first month, at the clinic
xdotool type --delay 60 "Clinic"
keys Tab
xdotool type --delay 60 "$month"
keys Tab Tab
xdotool type --delay 60 "300"
keys alt+a                 # the same month at the pharmacy
xdotool type --delay 60 "Pharmacy"
keys Tab
xdotool type --delay 60 "$month"
keys Tab Tab
xdotool type --delay 60 "250"
keys alt+s                 # 保存
wait_until_gone '災害共済給付の記録'

cases="$folder/$(printf '災害共済給付')"
[ "$(find "$cases" -mindepth 1 -maxdepth 1 -name '[!.]*.txt' | wc -l)" -eq 1 ] || fail "no one case in $cases: $(ls -a "$cases" 2>&1)"
case_text=$(iconv -f CP932 -t UTF-8 "$cases"/*.txt)
for field in '傷病名=骨折' '場合=課外指導' '医療1.点数=300' '医療2.機関=Pharmacy' '医療2.点数=250'; do
  grep -qxF "$field"$'\r' <<<"$case_text" || fail "the case holds no $field: $case_text"
done

wait_for_active "$main_title"
main=$(window_named "$main_title") || fail "no main window"
xdotool mousemove --window "$main" 316 456 click 1 # 災害共済給付
wait_for_active '災害共済給付'
keys alt+e                 # Excel
wait_for_active 'Excel に書き出す'
keys Return                # the name suggested
book="$folder/災害共済給付台帳_$(( $(date +%-m) < 4 ? $(date +%Y) - 1 : $(date +%Y) ))年度.xlsx"
wait_for 20 test -s "$book" || fail "no workbook $book; the folder holds: $(ls "$folder")"
cells=$(/usr/bin/python3 "$2/tests/exports/read_xlsx.py" "$book")
grep -q $'\t提出待ち$' <<<"$cells" || fail "the workbook lists no case to file: $cells"
grep -q $'\tn\t550$' <<<"$cells" || fail "the workbook gives no 550 points: $cells"
xdotool key alt+F4
wait_until_gone '災害共済給付'
echo "$name: the referral became a case, its costs reached the threshold and the ledger went to Excel"
