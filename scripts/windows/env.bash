# shellcheck disable=SC2034,SC2154  # its names are for the scripts that source it
# Shared by the Windows scripts: where the cross-built libraries are, how
# Wine is called, and the Wine prefix of the tests.
windows_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
windows_cache=${HOKENSHITSU_WINDOWS_CACHE:-$HOME/.cache/hokenshitsu-windows}
windows_prefix=$windows_cache/qt
# The mingw runtime the program and Qt link against.
mingw_dlls=(/usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)

# The 64-bit loader itself: the `wine` script looks for a 32-bit Wine first.
wine=/usr/lib/wine/wine64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: the prefix is made without asking to download them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# Japanese file names and code page 932 under Wine need a UTF-8 locale that
# Debian generates only on request; it is made once, into the cache, by
# windows_make_locales before the first Wine program runs.
export LOCPATH=$windows_cache/locale

# Makes each named locale (ja_JP, en_US …) in its UTF-8 form where it is not
# made yet.
windows_make_locales() {
  local locale made
  for locale in "$@"; do
    made=$LOCPATH/$locale.UTF-8
    [ -d "$made" ] && continue
    mkdir -p "$LOCPATH"
    rm -rf "$made.partial"
    localedef -i "$locale" -f UTF-8 "$made.partial"
    mv "$made.partial" "$made"
  done
}

# Wine's path list (Windows form) for the DLLs of Qt and of the runtime.
windows_wine_path() {
  local dirs=("$windows_prefix/bin" "${mingw_dlls[@]}") out=() d
  for d in "${dirs[@]}"; do out+=("Z:${d//\//\\}"); done
  (IFS=';'; echo "${out[*]}")
}
