#!/usr/bin/env bash
# Installs the Debian package, starts the program as its menu entry does,
# and removes the package again. As root with CI set, with dpkg into the
# system; otherwise unpacked into a scratch root (no maintainer scripts run
# either way: the package has none).
# Usage: deb.sh PACKAGE.deb
set -euo pipefail

name=deb
deb=$(realpath "$1")
source "$(dirname "$0")/../e2e/lib/display.bash"
on_own_display "$@"

[ -f "$deb" ] || fail "no package at $deb"
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/hokenshitsu ./usr/share/applications/hokenshitsu.desktop \
  ./usr/share/icons/hicolor/scalable/apps/hokenshitsu.svg ./usr/share/icons/hicolor/48x48/apps/hokenshitsu.png \
  ./usr/share/hokenshitsu/hokenshitsu-start \
  ./usr/share/hokenshitsu/sample/Class.TXT ./usr/share/doc/hokenshitsu/copyright \
  ./usr/share/doc/hokenshitsu/changelog.gz ./usr/share/man/man1/hokenshitsu.1.gz; do
  grep -q " $file\$" <<<"$contents" || fail "the package holds no $file"
done
# Debian's checks: no error, and no warning that packaging/linux/lintian-overrides
# does not give its reason for.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || {
  cat "$work/lintian.log" >&2
  fail "lintian finds errors or warnings"
}
echo "$name: lintian finds no error or warning"
# desktop-file-validate comes from scripts/install-deps (desktop-file-utils).
command -v desktop-file-validate >/dev/null || fail "no desktop-file-validate: run scripts/install-deps"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/hokenshitsu.desktop >"$work/entry.desktop"
desktop-file-validate "$work/entry.desktop" || fail "the menu entry is not valid"

installed=
if [ "$(id -u)" -eq 0 ] && [ -n "${CI:-}" ]; then
  dpkg -i "$deb" >/dev/null || fail "dpkg could not install the package"
  installed=1
  root=
else
  dpkg -x "$deb" "$work/root"
  root=$work/root
fi

grep -qx 'Name=保健室来室記録' "$root/usr/share/applications/hokenshitsu.desktop" ||
  fail "the menu entry is not named 保健室来室記録"
start=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/hokenshitsu.desktop")
[ -x "$root$start" ] || fail "the menu entry starts $start, which is not there"

# A new user, with the umask most accounts have: the folder 保健室 does not
# exist yet.
umask 022
export HOME=$work/home
mkdir -p "$HOME"
start_window_manager
start_program "$root$start" "$HOME"
# A new user's folder holds no lists yet: はじめの設定 comes first.
wait_for_active 'はじめの設定'
xdotool key Escape
wait_for_active '保健室利用者メイン'
[ -f "$HOME/保健室/はじめにお読みください.txt" ] || fail "no note in the new folder 保健室"
[ "$(stat -c %a "$HOME/保健室")" = 700 ] || fail "\$HOME/保健室 is made $(stat -c %a "$HOME/保健室"), not 700"
[ "$(stat -c %a "$HOME/保健室/はじめにお読みください.txt")" = 600 ] || fail "the note is made readable by others"
[ "$(readlink -f "/proc/$program_pid/cwd" 2>/dev/null)" = "$HOME/保健室" ] ||
  fail "the program works in $(readlink -f "/proc/$program_pid/cwd"), not in ~/保健室"
xdotool key alt+F4
expect_clean_exit "closing the main window"
echo "$name: the menu entry starts the program in ~/保健室, with the note"

if [ -n "$installed" ]; then
  dpkg -r hokenshitsu >/dev/null || fail "dpkg could not remove the package"
  for file in /usr/bin/hokenshitsu /usr/share/applications/hokenshitsu.desktop /usr/share/hokenshitsu; do
    [ ! -e "$file" ] || fail "$file is left after removing the package"
  done
  echo "$name: installed with dpkg and removed cleanly"
fi
