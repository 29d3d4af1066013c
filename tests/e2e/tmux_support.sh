# What the tmux journeys share, sourced after they set tmux_program, socket,
# session and timeout_tenths: a server of their own, the failure that shows
# the pane, the wait for a text on it and the wait for the program's end.

# A server of our own, with no user configuration, forced to UTF-8.
tm() { "$tmux_program" -u -L "$socket" -f /dev/null "$@"; }

fail() {
  echo "FAIL: $1" >&2
  echo "--- the pane:" >&2
  tm capture-pane -p -t "$session" >&2 2>/dev/null || echo "(the program has ended)" >&2
  exit 1
}

# Polls the pane until its text holds the fixed string $1.
wait_for() {
  tries=0
  until tm capture-pane -p -t "$session" | grep -qF -- "$1"; do
    tries=$((tries + 1))
    [ "$tries" -le "$timeout_tenths" ] || fail "timed out waiting for: $1"
    sleep 0.1
  done
}

# Waits until the shell in the pane has written the program's exit status
# to the file $1, and fails unless it is 0. $2, when given, starts each
# message (which project, say).
wait_for_exit() {
  tries=0
  until [ -s "$1" ]; do
    tries=$((tries + 1))
    [ "$tries" -le "$timeout_tenths" ] || fail "${2:-}the program did not end after ESC"
    sleep 0.1
  done
  [ "$(cat "$1")" = 0 ] || fail "${2:-}the program ended with status $(cat "$1")"
}
