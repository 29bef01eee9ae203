#!/usr/bin/env bash
# When scripts/windows/prepare builds a piece of its cache again: a stamp of
# another configure line, source or compiler means a rebuild; the same one,
# or a stamp written before stamps held hashes, does not.
#   windows_stamps.sh SOURCE_DIR
set -euo pipefail
# shellcheck source=../../scripts/windows/stamps.bash
source "$1/scripts/windows/stamps.bash"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() {
  echo "FAILED: $*" >&2
  failed=1
}

line=(-G Ninja -DFEATURE_sql=OFF -DFEATURE_xml=OFF)
hash=$(stamp_hash "qt6-base 6.4.2+dfsg-10" "mingw 12.2.0" "${line[@]}")
[[ $hash =~ ^[0-9a-f]{64}$ ]] || fail "the hash is \"$hash\""

# Each change of what the piece is built from gives another hash.
changed=(
  "a flag turned on|qt6-base 6.4.2+dfsg-10|mingw 12.2.0|-G Ninja -DFEATURE_sql=ON -DFEATURE_xml=OFF"
  "a flag added|qt6-base 6.4.2+dfsg-10|mingw 12.2.0|-G Ninja -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_icu=OFF"
  "another source version|qt6-base 6.4.2+dfsg-11|mingw 12.2.0|-G Ninja -DFEATURE_sql=OFF -DFEATURE_xml=OFF"
  "another compiler|qt6-base 6.4.2+dfsg-10|mingw 12.2.1|-G Ninja -DFEATURE_sql=OFF -DFEATURE_xml=OFF"
)
for case in "${changed[@]}"; do
  IFS='|' read -r name source compiler words <<<"$case"
  read -r -a other <<<"$words"
  [ "$(stamp_hash "$source" "$compiler" "${other[@]}")" != "$hash" ] || fail "$name gives the same hash"
done
# Words stay apart: two words are not one word with a blank.
[ "$(stamp_hash "a b" c)" != "$(stamp_hash a "b c")" ] || fail "the words' bounds are lost"
[ "$(stamp_hash "qt6-base 6.4.2+dfsg-10" "mingw 12.2.0" "${line[@]}")" = "$hash" ] || fail "the hash is not stable"

# The decision, stamp by stamp: case | the stamp before ("none" for no file)
# | built already? | the stamp after ("none" for no file).
decisions=(
  "no stamp: a first build or one interrupted|none|no|none"
  "a stamp of today's hash|$hash|yes|$hash"
  "a stamp of another configure line|$(stamp_hash other)|no|$(stamp_hash other)"
  "an empty stamp from before hashes|empty|yes|$hash"
)
for case in "${decisions[@]}"; do
  IFS='|' read -r name before expected after <<<"$case"
  stamp=$dir/piece.stamp
  rm -f "$stamp"
  case $before in
    none) ;;
    empty) : >"$stamp" ;;
    *) echo "$before" >"$stamp" ;;
  esac
  if stamp_current "$stamp" "$hash"; then got=yes; else got=no; fi
  [ "$got" = "$expected" ] || fail "$name: built already says $got"
  if [ "$after" = none ]; then
    [ ! -e "$stamp" ] || fail "$name: a stamp was written"
  else
    [ "$(cat "$stamp")" = "$after" ] || fail "$name: the stamp holds \"$(cat "$stamp")\""
  fi
done

# An empty stamp is taken once: the hash written into it decides from then on.
: >"$dir/once.stamp"
stamp_current "$dir/once.stamp" "$hash" || fail "the empty stamp was not taken"
if stamp_current "$dir/once.stamp" "$(stamp_hash -DFEATURE_sql=ON)"; then
  fail "a changed line after the empty stamp was taken did not rebuild"
fi
# A piece built again is marked with its new hash.
stamp_write "$dir/once.stamp" "$(stamp_hash -DFEATURE_sql=ON)"
stamp_current "$dir/once.stamp" "$(stamp_hash -DFEATURE_sql=ON)" || fail "the written stamp is not current"
exit $failed
