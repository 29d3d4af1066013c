#!/bin/sh
# The same project two ways: loaded with L in the interactive program in
# tmux and computed form by form (flows, inflow hydrograph, routing), and run
# by kovril-batch in another folder. The report file must match line for line
# but for its DATE and TIME lines, which stay at the same places, and the
# inflow hydrograph file byte for byte. A project whose saved time of
# concentration and release differ from what its peak flows give has them
# typed again on the inflow hydrograph form, as kovril-batch keeps them.
#
# Usage: batch_journey.sh TMUX KOVRIL KOVRIL_BATCH EXAMPLES COMMERCIAL
set -eu

abs() { case $1 in /*) printf '%s' "$1" ;; *) printf '%s/%s' "$PWD" "$1" ;; esac; }
tmux_program=$1
program=$(abs "$2")
batch=$(abs "$3")
examples=$(abs "$4")
commercial=$(abs "$5")
socket="kovril-batch-journey-$$"
session=journey
timeout_tenths=100

work=$(mktemp -d "${TMPDIR:-/tmp}/kovril-batch-journey-XXXXXX")

export LC_ALL=C.UTF-8

. "$(dirname "$0")/tmux_support.sh"
# tmux leaves its socket behind when the server is killed: removed as well.
socket_path=
trap 'tm kill-server >/dev/null 2>&1 || true; rm -rf "$work"; [ -z "$socket_path" ] || rm -f "$socket_path"' EXIT

# Polls the pane until its text no longer holds the fixed string $1.
wait_gone() {
  tries=0
  while tm capture-pane -p -t "$session" | grep -qF -- "$1"; do
    tries=$((tries + 1))
    [ "$tries" -le "$timeout_tenths" ] || fail "timed out waiting for this to go: $1"
    sleep 0.1
  done
}

keys() { tm send-keys -t "$session" "$@"; }

menu_bar="[ENTER]=Select"

# compute MARKED_ITEM FORM_TITLE: from the main menu, Down to the item, ENTER
# on it, SPACE on its form, then a key at the results and back on the menu.
compute() {
  keys Down
  wait_for "$1"
  keys Enter
  wait_for "$2"
  keys Space
  wait_for "Press any key to continue..."
  keys x
  wait_for "$menu_bar"
}

# retype TEXT: the marked field of a form edited to TEXT (its old text
# deleted first), the marker moving on to the next field.
retype() {
  keys Enter Home
  i=0
  while [ "$i" -lt 40 ]; do keys DC; i=$((i + 1)); done
  keys -l "$1"
  keys Enter
}

# The report with its DATE and TIME lines cut to the word, so that those
# lines must still be there, at the same places, whatever their time.
undated() { sed -e 's/^\(DATE:\|TIME:\).*/\1/' "$1"; }

# journey PROJECT REPORT HYDROGRAPH [TC RELEASE]: with TC and RELEASE, typed
# on the inflow hydrograph form after the peak flows have set theirs.
journey() {
  project=$1 report=$2 hydrograph=$3 saved_tc=${4:-} saved_release=${5:-}
  folder=$work/${project%.*}
  mkdir -p "$folder/A" "$folder/B"
  cp "$examples"/* "$commercial"/* "$folder/A"
  cp "$examples"/* "$commercial"/* "$folder/B"
  status_file=$folder/status

  # The program in folder A; a shell in the pane takes its exit status.
  # shellcheck disable=SC2016  # expanded by that shell
  tm new-session -d -x 80 -y 25 -s "$session" -c "$folder/A" \
    sh -c '"$0"; echo "$?" > "$1"' "$program" "$status_file" \; \
    set-option -w remain-on-exit on \; set-option -w remain-on-exit-format ""

  socket_path=$(tm display-message -p '#{socket_path}')
  wait_for "Press any key to continue..."
  keys x
  wait_for "$menu_bar"
  keys L
  wait_for "Enter Input Filename:"
  keys -l "$project"
  keys Enter
  wait_gone "Enter Input Filename:"
  tm capture-pane -p -t "$session" | grep -qF "►   Runoff Coefficients/Areas" ||
    fail "$project: the menu is not back on its first item after L"

  compute "►  Time of Concentration/Flows" "T I M E   O F   C O N C E N T R A T I O N / F L O W S"
  if [ -n "$saved_tc" ]; then
    keys Down
    wait_for "► Inflow Hydrograph Input/Files"
    keys Enter
    wait_for "I N F L O W   H Y D R O G R A P H   F I L E S / I N P U T"
    keys Down Down Down Down
    wait_for "►Time of concentration (min):"
    retype "$saved_tc"
    wait_for "►Maximum release rate (cfs):"
    retype "$saved_release"
    wait_for "Maximum release rate (cfs):         $saved_release "
    keys Space
    wait_for "Press any key to continue..."
    keys x
    wait_for "$menu_bar"
  else
    compute "► Inflow Hydrograph Input/Files" "I N F L O W   H Y D R O G R A P H   F I L E S / I N P U T"
  fi
  compute "► Detention Basin Files/Options" "D E T E N T I O N   B A S I N   F I L E S / O P T I O N S"

  keys Escape
  wait_for_exit "$status_file" "$project: "
  tm kill-server >/dev/null 2>&1 || true

  # The journey really ran: the report holds the three computations.
  [ -s "$folder/A/$hydrograph" ] || fail "$project: the program wrote no $hydrograph"
  for title in "D R A I N A G E   R E P O R T" "D E T E N T I O N   C O M P U T A T I O N S" \
               "D E T E N T I O N   H Y D R O G R A P H"; do
    grep -qF "$title" "$folder/A/$report" 2>/dev/null || fail "$project: the program's $report has no $title"
  done

  (cd "$folder/B" && "$batch" run --quiet "$project") || fail "$project: kovril-batch failed"

  [ "$(grep -c '^DATE:' "$folder/B/$report")" -gt 0 ] || fail "$project: no DATE line in the batch $report"
  undated "$folder/A/$report" >"$folder/A.undated"
  undated "$folder/B/$report" >"$folder/B.undated"
  cmp -s "$folder/A.undated" "$folder/B.undated" ||
    fail "$project: the reports differ:
$(diff "$folder/A.undated" "$folder/B.undated" | head -20)"
  cmp -s "$folder/A/$hydrograph" "$folder/B/$hydrograph" || fail "$project: the $hydrograph files differ"
  echo "$project: the program and kovril-batch agree"
}

journey SITE.DAT REPORT.TXT INFLOW.HYD
journey TWO.DAT TWO.TXT TWO.HYD
journey C12.DAT C12.TXT C12.HYD 11.0 8.38

echo "batch journey passed"
