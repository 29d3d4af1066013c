#!/bin/sh
# The first journey again, this time in tmux, whose terminal description and
# key encoding differ from xterm's: the disclaimer, a key, the main menu, the
# highlight moved, ESC and the exit screen.
#
# Usage: tmux_journey.sh TMUX PROGRAM
set -eu

tmux_program=$1
program=$2
socket="kovril-journey-$$"
session=journey
timeout_tenths=100

status_file="${TMPDIR:-/tmp}/$socket.status"

export LC_ALL=C.UTF-8

. "$(dirname "$0")/tmux_support.sh"
# tmux leaves its socket behind when the server is killed: removed as well.
trap 'socket_path=$(tm display-message -p "#{socket_path}" 2>/dev/null || true)
      tm kill-server >/dev/null 2>&1 || true; rm -f "$status_file"
      [ -z "$socket_path" ] || rm -f "$socket_path"' EXIT

row() { tm capture-pane -p -t "$session" | sed -n "$1p"; }

expect_row() {
  actual=$(row "$1")
  [ "$actual" = "$2" ] || fail "row $1 is
  |$actual|
expected
  |$2|"
}

blanks() { printf "%$1s" ""; }

# Row 9 + i of the menu: the frame, 22 blanks, the marker column, the item.
menu_row() {
  marker=" "
  [ "$1" = "$2" ] && marker="►"
  printf '│%s%s%s%s│' "$(blanks 22)" "$marker" "$3" "$(blanks 24)"
}

expect_menu() {
  i=1
  for item in "   Runoff Coefficients/Areas   " "  Time of Concentration/Flows  " \
              " Inflow Hydrograph Input/Files " " Detention Basin Files/Options " \
              "       Graphic Displays        " "   Print Report Output File    "; do
    expect_row $((9 + i)) "$(menu_row "$i" "$1" "$item")"
    i=$((i + 1))
  done
}

# The pane must stay after the program has ended, without tmux's own
# "Pane is dead" line, so that the exit screen can be read. A shell in the
# pane takes the exit status: on a loaded machine tmux 3.3 may leave the
# program unreaped and never learn it.
tm new-session -d -x 80 -y 25 -s "$session" \
  sh -c '"$0"; echo "$?" > "$1"' "$program" "$status_file" \; \
  set-option -w remain-on-exit on \; set-option -w remain-on-exit-format ""

wait_for "Press any key to continue..."
expect_row 10 "│   DISCLAIMER OF WARRANTY:$(blanks 52)│"
row 1 | grep -qF "KOVRIL v1.01" || fail "no title on row 1"

tm send-keys -t "$session" Down
wait_for "[ENTER]=Select"
expect_menu 1
expect_row 25 "  [ENTER]=Select ■ [↑↓]=Up/Down ■ [ESC]=Exit ■ [S]=Save Input ■ [L]=Load Input"

tm send-keys -t "$session" Down
wait_for "►  Time of Concentration/Flows"
expect_menu 2

tm send-keys -t "$session" Escape
wait_for_exit "$status_file"

wait_for "K O V R I L  v1.01 ■ "
row 1 | grep -q '^K O V R I L  v1\.01 ■ ' || fail "row 1 of the exit screen"
rest=$(tm capture-pane -p -t "$session" | sed -n '2,25p' | tr -d ' \n')
[ -z "$rest" ] || fail "rows 2 to 25 of the exit screen are not blank"

echo "tmux journey passed"
