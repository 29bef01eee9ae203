#!/usr/bin/env bash
# Unzips the Windows zip into a clean Wine prefix (nothing installed, no
# fonts mapped, no path to the build's DLLs), starts hokenshitsu.exe there
# by itself as a double click would, opens an entry window on the sample
# lists and closes the program.
# Usage: zip.sh hokenshitsu-windows-x64.zip
set -euo pipefail

name=zip
archive=$(realpath "$1")
source "$(dirname "$0")/../e2e/lib/display.bash"
source "$(dirname "$0")/../../scripts/windows/env.bash"
source "$(dirname "$0")/windows.bash"
on_own_display "$@"
# Wine's server outlives a failed step: it stops before the prefix goes.
trap '[ -z "${WINEPREFIX:-}" ] || "${wine%/*}/wineserver" -k 2>/dev/null || true; cleanup' EXIT

[ -f "$archive" ] || fail "no zip at $archive"
unzip -q "$archive" -d "$work/unzipped"
folder=$work/unzipped/hokenshitsu
check_program_folder "$folder"
for file in Class.TXT 内科ITEM.CSV 外科ITEM.CSV はじめにお読みください.txt; do
  [ -f "$folder/$file" ] || fail "the zip holds no $file"
done
iconv -f CP932 -t UTF-8 "$folder/はじめにお読みください.txt" >/dev/null || fail "the note is not in code page 932"

windows_make_locales ja_JP
export WINEPREFIX=$work/prefix
unset WINEPATH
start_window_manager
LC_ALL=${WINE_LC_ALL:-ja_JP.UTF-8} "$wine" wineboot --init >/dev/null 2>&1 || fail "Wine could not make a prefix"

(cd "$folder" && exec env LC_ALL="${WINE_LC_ALL:-ja_JP.UTF-8}" "$wine" hokenshitsu.exe) >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
wait_for_active '保健室利用者メイン'
echo "$name: hokenshitsu.exe starts from the unzipped folder in a clean prefix"
xdotool key Return          # 内科入力
wait_for_active 'hokenshitsu'
xdotool key Return          # no visits yet today
wait_for_active '保健室来室者者記入（内科的）'
echo "$name: the internal-medicine window opens on the sample lists"
xdotool key alt+F4
wait_until_gone '保健室来室者者記入（内科的）'
wait_for_active '保健室利用者メイン'
xdotool key alt+F4
expect_clean_exit "closing the main window"
"${wine%/*}/wineserver" -k 2>/dev/null || true
