# shellcheck disable=SC2034,SC2154  # the scripts that source it set name
# Shared by the black-box tests and scripts/screenshots: a virtual display of
# their own with a window manager, bounded waits, and the windows of the
# program found by title. Source it after setting `name` (the name for its
# messages).

# xdotool turns a window's title into the locale's encoding before it matches
# it: in a locale that is not UTF-8 (LANG unset, C or POSIX) no Japanese title
# ever matches, and every wait for a window runs out.
export LC_ALL=C.UTF-8

# The program named by the test's first argument, as a full path.
program_argument() {
  program=$(realpath "$1")
  [ -x "$program" ] || { echo "$name: no program at $program" >&2; exit 1; }
}

# Runs the calling script again under its own X server, whatever DISPLAY
# says; the whole run is bounded so that nothing can hang. E2E_SCREEN gives
# the screen's size (1280x1024 unless it says otherwise).
on_own_display() {
  if [ -z "${E2E_ON_DISPLAY:-}" ]; then
    rm -rf "$work" # exec runs no exit trap; the run on the display makes its own
    exec timeout -k 10 "${E2E_SECONDS:-240}" xvfb-run -a -s "-screen 0 ${E2E_SCREEN:-1280x1024}x24" \
      env E2E_ON_DISPLAY=1 bash "$0" "$@"
  fi
}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "$name: $*" >&2
  if [ -s "$work/program.log" ]; then sed 's/^/  program: /' "$work/program.log" >&2; fi
  exit 1
}

# Polls a command every 0.2 s for at most $1 seconds.
wait_for() {
  local seconds=$1
  shift
  local tries=$((seconds * 5))
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.2
  done
}

# openbox gives the focus back to the window below when a modal box closes,
# as a desktop does.
start_window_manager() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  wait_for 20 xprop -root _NET_SUPPORTING_WM_CHECK || fail "the window manager did not start"
  sleep 0.5
}

# Starts the program in a folder; sets program_pid. A Windows build
# (hokenshitsu.exe) runs under Wine, in the locale of the PC it stands for
# (WINE_LC_ALL, set by scripts/windows/run-tests).
start_program() {
  local program=$1 folder=$2
  local runner=()
  if [[ "$program" == *.exe ]]; then
    runner=(env LC_ALL="${WINE_LC_ALL:-ja_JP.UTF-8}" "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/windows/wine-run")
  fi
  (cd "$folder" && exec "${runner[@]}" "$program") >"$work/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
}

# The visible window of that exact title. A search fails now and then when a
# window goes away while xdotool looks at it (BadWindow), so it is tried again.
window_named() {
  local found tries=10
  while [ "$tries" -gt 0 ]; do
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
    if [ -n "$found" ]; then
      echo "$found"
      return 0
    fi
    tries=$((tries - 1))
    sleep 0.2
  done
  return 1
}

# Waits until the window of that title is shown and active, so that keys
# typed now reach it.
wait_for_active() {
  local title=$1 window
  wait_for 30 xdotool search --onlyvisible --name "^$title\$" || fail "no window named $title appeared"
  window=$(window_named "$title") || fail "the window $title went away"
  wait_for 10 bash -c '[ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]' active "$window" ||
    timeout 5 xdotool windowactivate --sync "$window" >/dev/null 2>&1 ||
    fail "the window $title did not become active"
}

wait_until_gone() {
  wait_for 20 bash -c "! xdotool search --onlyvisible --name '^$1\$'" || fail "the window $1 is still shown"
}

expect_clean_exit() {
  local how=$1
  wait_for 10 bash -c "! kill -0 $program_pid" || fail "$how: the program is still running"
  local code=0
  wait "$program_pid" || code=$?
  [ "$code" -eq 0 ] || fail "$how: exit code $code"
}
