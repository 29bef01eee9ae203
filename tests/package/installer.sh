#!/usr/bin/env bash
# Installs the Windows installer silently (/S) in a clean Wine prefix, as a
# user without administrator rights would; checks the program's folder, the
# working folder ドキュメント\保健室 made with the sample lists, the shortcuts
# and the entry in Windows' list of programs; starts the program from its
# Start-menu shortcut and opens an entry window on the working folder's
# lists; then uninstalls silently and checks that the program is gone and the
# working folder, with a teacher's changes and day logs, is intact; and last,
# installs again over that folder, which stays as it is.
# Usage: installer.sh hokenshitsu-setup-x64.exe
set -euo pipefail

name=installer
setup=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/../e2e/lib/display.bash"
source "$here/../../scripts/windows/env.bash"
source "$here/windows.bash"
on_own_display "$@"
# Wine's server outlives a failed step: it stops before the prefix goes.
trap '[ -z "${WINEPREFIX:-}" ] || "${wine%/*}/wineserver" -k 2>/dev/null || true; cleanup' EXIT

[ -f "$setup" ] || fail "no installer at $setup"

windows_make_locales ja_JP
export WINEPREFIX=$work/prefix
unset WINEPATH
# Wine links the user's Documents and Desktop to HOME: a home of the test's
# own. Wine's copies of the shortcuts in the Linux menus are not made.
export HOME=$work/home
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
mkdir -p "$HOME"
# Wine as on a Japanese PC.
wine_ja() { LC_ALL=ja_JP.UTF-8 "$wine" "$@"; }
start_window_manager
wine_ja wineboot --init >/dev/null 2>&1 || fail "Wine could not make a prefix"
"${wine%/*}/wineserver" -w

# A Windows path of the prefix as a path here, links resolved.
unix_path() { realpath -m "$(wine_ja winepath -u "$1" 2>/dev/null)"; }
profile=$(wine_ja cmd /c 'echo %USERPROFILE%' 2>/dev/null | tr -d '\r')
[ -n "$profile" ] || fail "Wine tells no user profile"
programs=$(unix_path "$profile\\AppData\\Local\\Programs\\hokenshitsu")
folder=$(unix_path "$profile\\Documents\\保健室")
start_menu=$(unix_path "$profile\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\保健室来室記録.lnk")
desktop=$(unix_path "$profile\\Desktop\\保健室来室記録.lnk")
uninstall_key='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\hokenshitsu'

install() {
  wine_ja "$setup" /S >/dev/null 2>&1 || fail "the installer failed"
  "${wine%/*}/wineserver" -w
}
registered() {
  wine_ja reg query "$uninstall_key" /v UninstallString 2>/dev/null | tr -d '\r' | grep -q 'uninstall.exe'
}
# The folder's files with their checksums, folders included.
contents() { (cd "$folder" && find . -type d | sort && find . -type f -exec md5sum {} + | sort -k2); }

# --- first install ------------------------------------------------------------
install
check_program_folder "$programs"
for file in Class.TXT 内科ITEM.CSV 外科ITEM.CSV はじめにお読みください.txt class/1-1.CSV; do
  [ -f "$folder/$file" ] || fail "the new working folder holds no $file"
done
iconv -f CP932 -t UTF-8 "$folder/はじめにお読みください.txt" >/dev/null || fail "the note is not in code page 932"
for file in Class.TXT 内科ITEM.CSV; do
  [ ! -e "$programs/$file" ] || fail "the program's folder holds $file: a wrong working folder would go unnoticed"
done
registered || fail "no uninstaller in the list of programs"
for link in "$start_menu" "$desktop"; do
  [ -f "$link" ] || fail "no shortcut $link"
  { read -r target; read -r working; } < <(python3 "$here/lnk.py" "$link")
  [ "$(unix_path "$target")" = "$programs/hokenshitsu.exe" ] || fail "$link starts $target"
  [ "$(unix_path "$working")" = "$folder" ] || fail "$link works in '$working', not in the folder 保健室"
done
echo "$name: installed for the user, with the working folder 保健室, its sample lists and both shortcuts"

# --- the program from its Start-menu shortcut ---------------------------------
(wine_ja start /wait "$(wine_ja winepath -w "$start_menu" 2>/dev/null)" >"$work/program.log" 2>&1) &
program_pid=$!
pids+=("$program_pid")
wait_for_active '保健室利用者メイン'
xdotool key Return          # 内科入力
wait_for_active 'hokenshitsu'
xdotool key Return          # no visits yet today
# The entry window opens only where the class and complaint lists are.
wait_for_active '保健室来室者者記入（内科的）'
xdotool key alt+F4
wait_until_gone '保健室来室者者記入（内科的）'
wait_for_active '保健室利用者メイン'
xdotool key alt+F4
expect_clean_exit "closing the main window"
echo "$name: the Start-menu shortcut starts the program on the lists of the folder 保健室"

# --- the teacher's own lists and logs; silent uninstall ------------------------
printf '3-1\r\n3-2\r\n' >"$folder/Class.TXT"
printf '"09:05","09:30","3-1"\r\n' >"$folder/2026-12-16H.CSV"
before=$(contents)
wine_ja "$programs/uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller failed"
"${wine%/*}/wineserver" -w
[ ! -e "$programs" ] || fail "the program's folder is left after uninstalling: $(ls -A "$programs")"
[ ! -e "$start_menu" ] || fail "the Start-menu shortcut is left after uninstalling"
[ ! -e "$desktop" ] || fail "the desktop shortcut is left after uninstalling"
! registered || fail "the list of programs still has it after uninstalling"
[ "$(contents)" = "$before" ] || fail "uninstalling changed the working folder"
echo "$name: uninstalled silently; the working folder and its day log are intact"

# --- installing again keeps the folder as it is --------------------------------
install
[ -f "$programs/hokenshitsu.exe" ] || fail "the second install put no program"
[ "$(contents)" = "$before" ] || fail "installing again changed the working folder"
echo "$name: installing again leaves the existing working folder untouched"
"${wine%/*}/wineserver" -k 2>/dev/null || true
