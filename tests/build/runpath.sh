#!/usr/bin/env bash
# Every program of the build tree has a run path without empty entries (an
# empty entry is the current directory, here the working folder).
#   runpath.sh PROGRAM...
set -euo pipefail
failed=0
for program in "$@"; do
  paths=$(readelf -d "$program" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
  [[ -z $paths ]] && continue
  if [[ :$paths: == *::* ]]; then
    echo "$program: run path with an empty entry: [$paths]" >&2
    failed=1
  fi
done
exit $failed
