#!/bin/sh
# Printing against a real CUPS spooler: a cupsd of our own in a private
# folder, listening on a socket there, with one raw queue whose backend copies
# each job to a file. The file the spooler hands to the backend must be the
# report's bytes followed by one form feed, byte for byte.
#
# Usage: cups_print_test.sh PRINT_DRIVER [KOVRIL [TMUX]]
#   PRINT_DRIVER  tests/app/print_driver: the program's printing path alone
#   KOVRIL, TMUX  the whole program in tmux: a project is loaded, the detention
#                 computations report written, and item 6 prints it
# Exit status 77 (skipped) when CUPS is not installed.
set -eu

# Absolute names: both run from a folder of the check's own.
absolute() { case $1 in /*) echo "$1" ;; ?*) echo "$PWD/$1" ;; esac; }
driver=$(absolute "$1")
program=$(absolute "${2:-}")
tmux_program=${3:-$(command -v tmux || true)}
data=$(cd "$(dirname "$0")/../data" && pwd)

for tool in cupsd lpadmin lp lpstat; do
  command -v "$tool" >/dev/null 2>&1 || PATH=$PATH:/usr/sbin:/sbin
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed (Debian: cups-daemon, cups-client)"; exit 77; }
done
cups_exec=
for candidate in /usr/lib/cups/daemon/cups-exec /usr/libexec/cups/daemon/cups-exec; do
  [ -x "$candidate" ] && cups_exec=$candidate && break
done
[ -n "$cups_exec" ] || { echo "SKIP: cups-exec not found"; exit 77; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/kovril-cups-XXXXXX")
cupsd_pid=
# The tmux journeys' server of our own and their wait for the program's end;
# the fail below, which shows the spooler's logs, takes the place of theirs.
socket="kovril-cups-$$"
session=print
timeout_tenths=200
. "$(dirname "$0")/../e2e/tmux_support.sh"

cleanup() {
  if [ -n "$program" ] && [ -n "$tmux_program" ]; then
    # tmux leaves its socket behind when the server is killed: removed as well.
    socket_path=$(tm display-message -p '#{socket_path}' 2>/dev/null || true)
    tm kill-server >/dev/null 2>&1 || true
    [ -z "$socket_path" ] || rm -f "$socket_path"
  fi
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    tries=0
    while kill -0 "$cupsd_pid" 2>/dev/null && [ "$tries" -lt 100 ]; do
      sleep 0.1
      tries=$((tries + 1))
    done
    kill -9 "$cupsd_pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $1" >&2
  if [ -f "$dir/log/cupsd.out" ]; then
    echo "--- cupsd output:" >&2
    cat "$dir/log/cupsd.out" >&2
  fi
  if [ -f "$dir/log/error_log" ]; then
    echo "--- cupsd errors:" >&2
    grep '^E' "$dir/log/error_log" >&2 || true
  fi
  exit 1
}

# Waits up to 20 s for the command "$@" to succeed.
wait_until() {
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ "$tries" -le 200 ] || return 1
    sleep 0.1
  done
}

mkdir -p "$dir/backend" "$dir/daemon" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/work"
# ServerBin is our folder, so the scheduler's own helper is linked into it.
ln -s "$cups_exec" "$dir/daemon/cups-exec"

# As root, cupsd runs backends as its User (lp) unless only their owner may
# run them: mode 0700 keeps our backend running as root, able to write in
# our folder. As another user, cupsd and the backend run as that user.
if [ "$(id -u)" -eq 0 ]; then
  run_as="SystemGroup root"
else
  run_as="User $(id -un)
Group $(id -gn)
SystemGroup $(id -gn)"
fi

cat > "$dir/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF

cat > "$dir/cups-files.conf" <<EOF
$run_as
ServerRoot $dir
ServerBin $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
Printcap $dir/printcap
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
EOF

# The backend: with no arguments it lists its device; with a job it copies
# the job (the file in argument 6, or standard input) to the file its device
# URI names, whole, under a temporary name first.
cat > "$dir/backend/kovrilcopy" <<'EOF'
#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct kovrilcopy "Unknown" "KOVRIL test copy"'
  exit 0
fi
out=${DEVICE_URI#kovrilcopy:}
if [ $# -ge 6 ]; then cat "$6"; else cat; fi > "$out.part" && mv "$out.part" "$out"
EOF
chmod 0700 "$dir/backend/kovrilcopy"

# PeerCred (off: the peer's credentials on our socket are not used for
# authorisation) is known only to newer schedulers; Debian 12's cupsd before its
# security updates refuses the directive. It goes in when this cupsd accepts it.
{ echo "PeerCred off"; cat "$dir/cups-files.conf"; } > "$dir/peercred.conf"
if cupsd -t -c "$dir/cupsd.conf" -s "$dir/peercred.conf" >/dev/null 2>&1; then
  mv "$dir/peercred.conf" "$dir/cups-files.conf"
else
  rm -f "$dir/peercred.conf"
  echo "this cupsd knows no PeerCred: the configuration goes without it"
fi
cupsd -t -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" > "$dir/log/cupsd.out" 2>&1 ||
  { cat "$dir/log/cupsd.out" >&2; fail "cupsd rejects the configuration"; }
cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >> "$dir/log/cupsd.out" 2>&1 &
cupsd_pid=$!

export CUPS_SERVER="$dir/cups.sock"
export LPDEST=kovril-test
unset PRINTER
# lpstat -r succeeds whether or not a scheduler answers: its words tell.
scheduler_runs() { LC_ALL=C lpstat -r 2>/dev/null | grep -qx 'scheduler is running'; }
wait_until scheduler_runs || fail "cupsd did not start"
lpadmin -p kovril-test -E -v "kovrilcopy:$dir/received" || fail "lpadmin could not add the queue"
lpstat -p kovril-test | grep -q enabled || fail "the queue is not enabled"

# $1: the report file, $2: what it is, for the messages.
expect_received() {
  wait_until test -f "$dir/received" || fail "$2: no job reached the backend"
  { cat "$1"; printf '\f'; } > "$dir/expected"
  cmp "$dir/received" "$dir/expected" || fail "$2: the printed bytes differ from the report and one form feed"
  echo "$2: $(wc -c < "$dir/received") bytes received, the report and one form feed"
  rm -f "$dir/received"
}

# 1. The printing path alone.
cp "$data/files_report.txt" "$dir/work/REPORT.TXT"
(cd "$dir/work" && "$driver" REPORT.TXT) || fail "the print driver reports a failure"
expect_received "$dir/work/REPORT.TXT" "print driver"

# 2. The whole program at 80 x 25 in tmux.
if [ -z "$program" ]; then
  echo "cups print check passed (print driver only)"
  exit 0
fi
[ -n "$tmux_program" ] || fail "tmux is needed to run the program"
export LC_ALL=C.UTF-8
cp "$data/files_print_project.inp" "$dir/work/PROJECT.INP"
cp "$data/files_id_curve.txt" "$dir/work/CURVE.IDF"
pane_has() { tm capture-pane -p -t print | grep -qF -- "$1"; }
see() { wait_until pane_has "$1" || { tm capture-pane -p -t print >&2 || true; fail "the program did not show: $1"; }; }

tm new-session -d -x 80 -y 25 -s print -c "$dir/work" \
  -e "CUPS_SERVER=$CUPS_SERVER" -e "LPDEST=$LPDEST" \
  sh -c '"$0"; echo "$?" > ../status' "$program" \; \
  set-option -w remain-on-exit on
see "Press any key to continue..."
tm send-keys -t print Enter
see "[ENTER]=Select"
tm send-keys -t print L
see "Enter Input Filename:"
tm send-keys -t print project.inp Enter
see "►   Runoff Coefficients/Areas"
tm send-keys -t print Down Down Enter
see "Inflow hydrograph output filename:"
tm send-keys -t print Space
see "END OF COMPUTATIONS"
tm send-keys -t print Space
see "► Inflow Hydrograph Input/Files"
tm send-keys -t print Down Down Down Enter
expect_received "$dir/work/PRINTED.RPT" "kovril in tmux"
see "►   Print Report Output File"
pane_has "E R R O R" && fail "the program reported an error"
tm send-keys -t print Escape
wait_for_exit "$dir/status"
echo "cups print check passed"
