#!/usr/bin/env bash
# Three visits entered in the real program, which is then killed with
# SIGKILL before 保存: at the next start, opening the window offers them, Enter
# takes them in, and 保存 writes each of them once. Then one visit more and
# SIGTERM, as a shutdown sends it: the program ends, keeps its recovery file,
# and the next opening offers that visit too.
# Usage: recovery_after_kill.sh PROGRAM
set -euo pipefail

name=recovery_after_kill
source "$(dirname "$0")/lib/display.bash"
source "$(dirname "$0")/lib/visits.bash"
program_argument "$1"
on_own_display "$@"

make_folder
today=$(date +%Y-%m-%d)
log="${today}H.CSV"

# The visits the recovery files of the folder hold, as the log stores them.
kept_visits() {
  local file
  for file in "$folder"/recovery/*.txt; do
    [ -e "$file" ] || continue
    # change <in the log> <in the list> <line>: each line added, as often
    iconv -f CP932 -t UTF-8 <"$file" | tr -d '\r' |
      awk '$1 == "change" { line = $0; sub(/^change [0-9]+ [0-9]+ /, "", line); for (i = $2; i < $3; i++) print line }' |
      sed 's/,/","/g; s/^/"/; s/$/"/'
  done | sort
}
# Whether the recovery files hold that many visits.
kept_count() { [ "$(kept_visits | grep -c .)" -eq "$1" ]; }

# A visit from the first focus (保存): class 1-1, the first student, the
# first complaint, then 記入 by its key (Ctrl+Enter); the arrival time is
# stamped. The focus stays in the complaint box.
enter_first_visit() {
  tabs 2                   # the date box, then the class box
  keys Down                # 1-1: its roster fills the student box
  tabs 1
  keys Down                # the first student
  tabs 1
  keys Down                # the first complaint
  keys ctrl+Return         # 記入
}

# Another visit: a student chosen again in the student box with the key $1
# (the class and complaint stay), then 記入.
enter_next_visit() {
  keys shift+Tab           # the student box
  keys "$1"
  keys Tab                 # back to the complaint box
  keys ctrl+Return         # 記入
}

# Opens the internal-medicine window with no log of the day yet; the offer
# of what an ended window left is answered with Enter.
open_and_take_in() {
  wait_for_active "$main_title"
  keys Return                # 内科入力
  wait_for_active "$box_title"
  keys Return                # 内科的保健室来室記録データがありません, or the offer
  if [ -n "${1:-}" ]; then
    wait_for_active "$box_title"
    keys Return              # the offer: 取り込む, the default
  fi
  wait_for_active "$internal_title"
}

start_window_manager
start_program "$program" "$folder"
open_and_take_in
enter_first_visit
enter_next_visit Down      # the second student
enter_next_visit Up        # the first again
wait_for 10 kept_count 3 || fail "the recovery file holds $(kept_visits), not three visits"
entered=$(kept_visits)

kill -KILL "$program_pid"
wait "$program_pid" 2>/dev/null || true
[ ! -e "$folder/$log" ] || fail "the day log was written before 保存"

start_program "$program" "$folder"
open_and_take_in offer
keys Return                # 保存, where the focus starts
wait_for_active "$confirm_title"
keys Return                # はい
wait_for_active "$box_title"
keys Return                # 保存しました！
wait_until_gone "$internal_title"
saved=$(iconv -f CP932 -t UTF-8 <"$folder/$log" | tr -d '\r' | sort)
[ "$saved" = "$entered" ] || fail "the log holds
$saved
not the three visits entered
$entered"
[ ! -e "$folder/recovery" ] || fail "the save left $(ls -A "$folder/recovery")"
echo "$name: three visits, kill -9, reopen, Enter, 保存: the log holds the three"

# One more, and SIGTERM. Windows sends none: its log-off and shutdown come
# through the session manager, which the window tests cover.
if [[ "$program" == *.exe ]]; then
  echo "$name: SIGTERM is POSIX's; the Windows build ends here"
  exit 0
fi
wait_for_active "$main_title"
keys Return                # 内科入力
wait_for_active "$internal_title"
enter_first_visit
wait_for 10 kept_count 1 || fail "the recovery file holds $(kept_visits), not the fourth visit"
fourth=$(kept_visits)
kill -TERM "$program_pid"
expect_clean_exit "SIGTERM"
[ "$(kept_visits)" = "$fourth" ] || fail "SIGTERM lost the recovery file: $(ls -A "$folder/recovery")"

start_program "$program" "$folder"
wait_for_active "$main_title"
keys Return                # 内科入力: the log is there, the offer comes
wait_for_active "$box_title"
keys Return                # 取り込む
wait_for_active "$internal_title"
keys Return                # 保存
wait_for_active "$confirm_title"
keys Return                # はい
wait_for_active "$box_title"
keys Return                # 保存しました！
wait_until_gone "$internal_title"
wait_for_active "$main_title"
xdotool key alt+F4
expect_clean_exit "closing the main window"
after=$(iconv -f CP932 -t UTF-8 <"$folder/$log" | tr -d '\r' | sort)
expected=$(printf '%s\n%s\n' "$entered" "$fourth" | sort)
[ "$after" = "$expected" ] || fail "after SIGTERM the log holds
$after
not
$expected"
echo "$name: SIGTERM kept the visit, and the next opening took it in"
