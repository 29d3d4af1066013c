#!/bin/sh
# The command line of the interactive program: --help and --version answer on
# standard output and end with status 0 before the terminal is touched; any
# other argument is refused with the usage line and status 2.
#
# Usage: command_line_test.sh KOVRIL
set -eu

# Absolute, as the checks run it from a folder of their own.
case $1 in /*) program=$1 ;; *) program=$PWD/$1 ;; esac
dir=$(mktemp -d "${TMPDIR:-/tmp}/kovril-command-line-XXXXXX")
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cat >"$dir/help" <<'TEXT'
usage: kovril [--help | --version]

KOVRIL designs stormwater detention basins: runoff coefficients, times of
concentration and rational-method peak flows, basin sizing by the modified
rational method, routing of a hydrograph through the basin, plots and a
printable report. It runs full-screen in a terminal of at least 80 x 25 and
takes no other arguments; it reads and writes the files you name on its
forms in the folder it is started in. For runs without the screen, see
kovril-batch.
TEXT
printf 'kovril 1.01\n' >"$dir/version"
printf 'usage: kovril [--help | --version]\n' >"$dir/usage"
: >"$dir/empty"

# expect STATUS STDOUT_FILE STDERR_FILE ARGUMENT...: the program run without
# a terminal (no TERM, standard input and output not terminals).
expect() {
  status=$1 out=$2 err=$3
  shift 3
  rc=0
  (cd "$dir" && env -u TERM "$program" "$@" <"$dir/empty" >"$dir/stdout" 2>"$dir/stderr") || rc=$?
  [ "$rc" -eq "$status" ] || fail "kovril $*: status $rc, expected $status"
  cmp -s "$dir/stdout" "$out" || { fail "kovril $*: standard output differs:"; od -c "$dir/stdout" | head -5; }
  cmp -s "$dir/stderr" "$err" || { fail "kovril $*: standard error differs:"; od -c "$dir/stderr" | head -5; }
}

expect 0 "$dir/help" "$dir/empty" --help
expect 0 "$dir/version" "$dir/empty" --version
for refused in -h -x --HELP --versions help ''; do
  expect 2 "$dir/empty" "$dir/usage" "$refused"
done
expect 2 "$dir/empty" "$dir/usage" --help --version
expect 2 "$dir/empty" "$dir/usage" --version extra

# Nothing but the program's files may appear in its folder: the help writes none.
leftovers=$(cd "$dir" && ls | grep -v -x -e help -e version -e usage -e empty -e stdout -e stderr || true)
[ -z "$leftovers" ] || fail "files left in the working folder: $leftovers"

# On a real terminal (a pseudo-terminal under script(1)) the answer is the
# text alone, its line ends made CR LF by the terminal: a curses start would
# add its escape sequences.
if command -v script >/dev/null 2>&1; then
  for option in --help --version; do
    TERM=xterm script -q -e -c "'$program' $option" /dev/null <"$dir/empty" >"$dir/shown" || fail "kovril $option on a terminal failed"
    file=${option#--}
    sed 's/$/\r/' "$dir/$file" >"$dir/expected"
    cmp -s "$dir/shown" "$dir/expected" || { fail "kovril $option on a terminal shows more than its text:"; od -c "$dir/shown" | head -5; }
  done
else
  echo "script(1) not installed: the pseudo-terminal checks are skipped"
fi

# A standard output that takes nothing is an error, not a silent success.
if [ -w /dev/full ]; then
  rc=0
  env -u TERM "$program" --version >/dev/full 2>"$dir/stderr" || rc=$?
  [ "$rc" -eq 1 ] || fail "kovril --version >/dev/full: status $rc, expected 1"
  grep -q '^kovril: standard output' "$dir/stderr" || fail "kovril --version >/dev/full: no message"
fi

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
