# Shared by the checks of the Windows zip and installer: what the program's
# folder must hold. Source it after tests/e2e/lib/display.bash.

# Each licence file of licenses\, with a phrase that shows it is the right
# text.
program_licences=(
  "GPL-3.0.txt|GNU GENERAL PUBLIC LICENSE"
  "LGPL-3.0.txt|GNU LESSER GENERAL PUBLIC LICENSE"
  "MPL-2.0.txt|Mozilla Public License Version 2.0"
  "Qt.txt|Upstream-Name: qtbase"
  "Qt-translations.txt|Upstream-Name: qttranslations"
  "libxlsxwriter.txt|third_party/minizip"
  "minizip.txt|Gilles Vollant"
  "zlib.txt|Jean-loup Gailly"
  "MinGW-w64.txt|winpthreads"
  "GCC-runtime.txt|GCC RUNTIME LIBRARY EXCEPTION"
  "README.txt|GPL-3.0-or-later"
)

# Fails unless the folder holds the program, its plugins, its licence and
# every notice of what it ships.
check_program_folder() {
  local folder=$1 entry file phrase
  for file in hokenshitsu.exe platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
    [ -f "$folder/$file" ] || fail "no $file in the program's folder"
  done
  grep -q "GNU GENERAL PUBLIC LICENSE" "$folder/LICENSE.txt" 2>/dev/null ||
    fail "no GPL in LICENSE.txt of the program's folder"
  for entry in "${program_licences[@]}"; do
    file=${entry%%|*}
    phrase=${entry#*|}
    grep -qi "$phrase" "$folder/licenses/$file" 2>/dev/null || fail "licenses/$file is missing or lacks \"$phrase\""
  done
}
