# shellcheck shell=bash
# The stamps of the pieces scripts/windows/prepare builds into its cache. A
# stamp holds a hash of what its piece was built from (the configure line,
# the source's version, the compiler's version): a piece whose stamp holds
# another hash is built again, and one whose stamp holds this hash is not.

# Prints the hash of the words given, one a line.
stamp_hash() {
  printf '%s\n' "$@" | sha256sum | cut -d ' ' -f 1
}

# Succeeds when the piece of STAMP is built from what HASH describes.
# A stamp written before stamps held hashes is empty: the piece it marks was
# built from the configure line of its day, which is taken to be today's
# once, and HASH is written into it, so that from then on a changed line
# rebuilds the piece.
stamp_current() {
  local stamp=$1 hash=$2
  [ -f "$stamp" ] || return 1
  if [ ! -s "$stamp" ]; then
    echo "$hash" >"$stamp"
    return 0
  fi
  [ "$(cat "$stamp")" = "$hash" ]
}

# Marks the piece of STAMP built from what HASH describes.
stamp_write() {
  echo "$2" >"$1"
}
