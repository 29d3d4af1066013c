#!/bin/bash
# A run of one project, which kovril-batch makes on its own thread with no
# others, meets SIGINT the way a run of many does: the project running ends
# whole, a summary blocked on a full pipe comes out whole (the signal does
# not break the write off), the status is 130 and the run says "0 of 1
# projects not run"; a second SIGINT ends the command at once.
#
# Usage: one_project_signals_test.sh KOVRIL_BATCH EXAMPLES
set -u
export LC_ALL=C SOURCE_DATE_EPOCH=1700000000

case $1 in /*) batch=$1 ;; *) batch=$PWD/$1 ;; esac
examples=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/kovril-one-signal-XXXXXX")
trap 'exec 3>&- 4<&-; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cp "$examples"/{SITE.DAT,TEST.IDF,BASIN.STO,BASIN.DIS} "$work/"
cd "$work" || exit 1
"$batch" run --out ref SITE.DAT >ref.out 2>ref.err
[ -s ref.out ] || fail "the run alone printed no summary"

# blocked_run SIGNALS...: runs the project with its standard output on a
# pipe that is already full, sends each signal once the summary's write
# waits there, then empties the pipe. Leaves status, drained and run.err.
blocked_run() {
  rm -rf out pipe drained run.err
  mkfifo pipe
  exec 3<>pipe  # held open for reading and writing: nothing blocks yet
  dd if=/dev/zero of=pipe bs=4096 count=1024 oflag=nonblock 2>/dev/null  # fills it, to EAGAIN
  "$batch" run --out out SITE.DAT >pipe 2>run.err &
  local pid=$! tries=0
  exec 4<pipe
  exec 3>&-  # the run is the only writer left: its end is the pipe's end
  # A thread of it waiting in write(2) (system call 1) on the pipe.
  while [ $tries -lt 400 ] && ! cut -d' ' -f1 /proc/$pid/task/*/syscall 2>/dev/null | grep -qx 1; do
    sleep 0.05
    tries=$((tries + 1))
  done
  [ $tries -lt 400 ] || fail "the run never waited on the full pipe"
  for signal in "$@"; do
    kill -"$signal" $pid
    sleep 0.2
  done
  tr -d '\0' <&4 >drained
  exec 4<&-
  wait $pid
  status=$?
}

blocked_run INT
[ "$status" -eq 130 ] || fail "SIGINT: status $status, expected 130"
grep -q "^kovril-batch: stopped by SIGINT: 0 of 1 projects not run$" run.err ||
  fail "SIGINT: standard error reads: $(tail -2 run.err)"
cmp -s drained ref.out || fail "SIGINT: the summary differs from the run's alone: $(diff drained ref.out | head -5)"
for f in ref/*; do
  cmp -s "$f" "out/${f#ref/}" || fail "SIGINT: out/${f#ref/} differs from the run's alone"
done
[ -z "$(find out -name '.kovril*')" ] || fail "SIGINT: temporary files left"

blocked_run INT INT
grep -q "stopped by" run.err && fail "a second SIGINT: the run went on to its end: $(tail -1 run.err)"
[ "$status" -eq 130 ] || fail "a second SIGINT: status $status, expected 130"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "one project: whole after SIGINT"
