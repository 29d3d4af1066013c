#!/bin/bash
# kovril-batch's outputs stay whole: after a full disk, SIGINT, SIGTERM and
# SIGHUP in a long --jobs run, SIGKILL, two runs into one --out and a low
# limit of open files, every project's files in the folder are all of one
# run and nothing is left in TMPDIR or --out; with --out nothing is written
# outside it.
#
# Two sets of the same projects differ in their drainage area, so that each
# of their files differs: a file of the folder is told to be of the first
# run (A), of the second (B) or of neither by comparing it with the files of
# each set run alone.
#
# Usage: whole_outputs_test.sh KOVRIL_BATCH EXAMPLES
set -u
export LC_ALL=C SOURCE_DATE_EPOCH=1700000000

case $1 in /*) batch=$1 ;; *) batch=$PWD/$1 ;; esac
case $2 in /*) examples=$2 ;; *) examples=$PWD/$2 ;; esac
work=$(mktemp -d "${TMPDIR:-/tmp}/kovril-whole-XXXXXX")
mounted=""
cleanup() {
  [ -z "$mounted" ] || umount "$mounted"
  rm -rf "$work" "/tmp/kovril-whole-$$"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export TMPDIR=$work/tmp
mkdir "$TMPDIR"
count=120
outputs=(--png --json --pdf)
# The copies' routed stage rises above their basin tables, a design check
# that fails: a run of them all gives 3, not 0.
ran() { [ "$1" -eq 0 ] || [ "$1" -eq 3 ]; }

# projects FOLDER AREA: $count copies of the example site, each naming a
# report and a hydrograph file of its own.
projects() {
  mkdir -p "$1"
  cp "$examples/TEST.IDF" "$examples/BASIN.STO" "$examples/BASIN.DIS" "$1/"
  for i in $(seq -f %03g 1 $count); do
    awk -v k="$i" -v a="$2" 'NR==4{sub(/REPORT.TXT/,"R" k ".TXT")} NR==5{sub(/^1 /,a " ")}
                             NR==22{sub(/INFLOW.HYD/,"H" k ".HYD")} {print}' "$examples/SITE.DAT" >"$1/P$i.DAT"
  done
}
projects "$work/a" 1
projects "$work/b" 2
(cd "$work/a" && "$batch" run --quiet "${outputs[@]}" --out ../refA P*.DAT 2>/dev/null)
(cd "$work/b" && "$batch" run --quiet "${outputs[@]}" --out ../refB P*.DAT 2>/dev/null)
files_per_project=$(find "$work/refA" -name '*001*' | wc -l)
[ "$files_per_project" -ge 10 ] || fail "a project alone wrote $files_per_project files"
cmp -s "$work/refA/P001.json" "$work/refB/P001.json" && fail "the two sets write the same files"

# one_run WHAT FOLDER: every project's files in FOLDER are all of A or all of
# B, or none is there; no temporary file is left in it or in TMPDIR.
one_run() {
  local what=$1 folder=$2 mixed=0 i kinds f name
  for i in $(seq -f %03g 1 $count); do
    kinds=""
    for f in "$work/refA"/*"$i"*; do
      name=${f##*/}
      if [ ! -e "$folder/$name" ]; then kinds+="-"
      elif cmp -s "$folder/$name" "$f"; then kinds+="A"
      elif cmp -s "$folder/$name" "$work/refB/$name"; then kinds+="B"
      else kinds+="?"
      fi
    done
    case $kinds in
      *A*B* | *B*A* | *\?* | *-A* | *A-* | *-B* | *B-*) mixed=$((mixed + 1)); [ $mixed -le 3 ] && echo "  $what: P$i: $kinds" ;;
    esac
  done
  [ "$mixed" -eq 0 ] || fail "$what: $mixed projects whose files are not of one run"
  local left
  left=$(find "$folder" -name '.kovril*' | wc -l)
  [ "$left" -eq 0 ] || fail "$what: $left temporary files left in the folder"
  left=$(find "$TMPDIR" -mindepth 1 | wc -l)
  [ "$left" -eq 0 ] || fail "$what: $left entries left in TMPDIR"
}

# --- A full disk: a tmpfs that holds the first run and little more, so
# that the second fails in the middle of a project. Without the right to
# mount one, a limit on the size of a file (ulimit -f) makes the large
# writes fail the same way.
full=$work/full
mkdir "$full"
if mount -t tmpfs -o size=4m tmpfs "$full" 2>/dev/null; then
  mounted=$full
  (cd "$work/a" && "$batch" run --quiet "${outputs[@]}" --out "$full" P00[1-9].DAT 2>/dev/null)
  free=$(df -k --output=avail "$full" | tail -1)
  dd if=/dev/zero of="$full/filler" bs=1k count=$((free - 60)) 2>/dev/null
  (cd "$work/b" && "$batch" run --quiet --jobs 1 "${outputs[@]}" --out "$full" P00[1-9].DAT 2>"$work/full.err")
  status=$?
  rm "$full/filler"
  echo "disk full: a tmpfs"
else
  (cd "$work/a" && "$batch" run --quiet "${outputs[@]}" --out "$full" P00[1-9].DAT 2>/dev/null)
  (trap '' XFSZ; ulimit -f 40; cd "$work/b" && exec "$batch" run --quiet --jobs 1 "${outputs[@]}" --out "$full" P00[1-9].DAT 2>"$work/full.err")
  status=$?
  echo "disk full: no tmpfs could be mounted; a limit on the file size (ulimit -f) fails the writes"
fi
[ "$status" -eq 1 ] || fail "disk full: status $status, expected 1"
grep -qE "cannot be written: (Disk full)" "$work/full.err" || fail "disk full: no failure named: $(head -3 "$work/full.err")"
count_was=$count
count=9
one_run "disk full" "$full"
count=$count_was

# --- Signals during a long run: the run stops, the projects it ran are
# whole, nothing is left behind, the status is 128 + the signal.

# started FILE PID: waits until the run has said something of its first
# project on standard error (FILE), its signal handlers in place by then (a
# fixed sleep let a loaded machine's signal land before them), or has ended.
# Every copy's design check fails, so each project run says so.
started() {
  local tries=0
  while [ $tries -lt 600 ] && [ ! -s "$1" ] && kill -0 "$2" 2>/dev/null; do
    sleep 0.05
    tries=$((tries + 1))
  done
}
# One job without syncs runs on the thread that takes the signals, the
# others on threads of their own.
for case in "INT --jobs 8" "TERM --jobs 8" "HUP --jobs 8" "INT --jobs 1 --no-sync"; do
  signal=${case%% *} options=${case#* }
  rm -rf "$work/sig" "$work/sig.err"
  (cd "$work/a" && "$batch" run --quiet "${outputs[@]}" --out ../sig P*.DAT 2>/dev/null)
  (cd "$work/b" && exec "$batch" run --quiet $options "${outputs[@]}" --out ../sig P*.DAT 2>"$work/sig.err") &
  pid=$!
  started "$work/sig.err" $pid
  kill -"$signal" $pid
  wait $pid
  status=$?
  number=$(kill -l "$signal")
  [ "$status" -eq $((128 + number)) ] || fail "SIG$signal ($options): status $status, expected $((128 + number))"
  grep -q "stopped by SIG$signal" "$work/sig.err" || fail "SIG$signal ($options): standard error reads: $(tail -2 "$work/sig.err")"
  one_run "SIG$signal ($options)" "$work/sig"
  # Those counted as not run are of the first run still; every other
  # project, handed on for its sync or not, is the second run's whole.
  not_run=$(sed -n "s/.*stopped by SIG$signal: \([0-9]*\) of $count projects not run/\1/p" "$work/sig.err")
  second=0
  for i in $(seq -f %03g 1 $count); do
    if cmp -s "$work/sig/R$i.TXT" "$work/refB/R$i.TXT"; then second=$((second + 1)); fi
  done
  [ -n "$not_run" ] && [ $((count - not_run)) -eq "$second" ] ||
    fail "SIG$signal ($options): ${not_run:-?} of $count said not run, $second written by the run"
done

# --- SIGKILL: only temporary files may be left, and the next run into the
# folder removes them and says so.
rm -rf "$work/kill"
(cd "$work/b" && exec "$batch" run --quiet --jobs 8 "${outputs[@]}" --out ../kill P*.DAT 2>"$work/kill-run.err") &
pid=$!
started "$work/kill-run.err" $pid
kill -KILL $pid
wait $pid 2>/dev/null
strays=$(find "$work/kill" -type f ! -name '.kovril-batch-??????' ! -name 'P*' ! -name 'R*.TXT' ! -name 'H*.HYD' | wc -l)
[ "$strays" -eq 0 ] || fail "SIGKILL: $strays files that are neither products nor temporary files"
(cd "$work/a" && "$batch" run --quiet --out ../kill P001.DAT 2>"$work/kill.err")
if find "$work/kill" -name '.kovril*' | grep -q .; then fail "SIGKILL: the next run left the temporary files"; fi
echo "SIGKILL: $(cat "$work/kill.err")"

# --- Two runs into one --out at once: the second waits for the first and
# says so; each project is of one of them.
rm -rf "$work/two"
(cd "$work/a" && exec "$batch" run --quiet --jobs 8 "${outputs[@]}" --out ../two P*.DAT 2>"$work/two-a.err") &
first=$!
(cd "$work/b" && exec "$batch" run --quiet --jobs 8 "${outputs[@]}" --out ../two P*.DAT 2>"$work/two-b.err") &
second=$!
wait $first
ran $? || fail "two writers: the first run failed"
wait $second
ran $? || fail "two writers: the second run failed"
cat "$work/two-a.err" "$work/two-b.err" | grep -q "another run is writing into .*two; waiting for it to end" ||
  fail "two writers: neither said it waited"
one_run "two writers" "$work/two"

# --- Few descriptors: the jobs are lowered to what they allow, with a line
# saying so, and every project runs.
rm -rf "$work/fd"
(ulimit -n 64 && cd "$work/a" && exec "$batch" run --quiet --jobs 1024 "${outputs[@]}" --svg --out ../fd P*.DAT 2>"$work/fd.err")
status=$?
ran "$status" || fail "ulimit -n 64: status $status: $(grep -v warning "$work/fd.err" | head -3)"
grep -q "projects side by side, not 120: the limit of open files (ulimit -n 64)" "$work/fd.err" ||
  fail "ulimit -n 64: no line about the jobs: $(grep -v warning "$work/fd.err" | head -3)"
if grep -q "Too many" "$work/fd.err"; then fail "ulimit -n 64: $(grep -c "Too many" "$work/fd.err") Too many files"; fi
one_run "ulimit -n 64" "$work/fd"
[ "$(find "$work/fd" -name 'P*-hydrographs.svg' | wc -l)" -eq $count ] || fail "ulimit -n 64: not every project wrote"

# --- With --out, nothing outside it: a report named ../ESCAPE.TXT, an
# absolute hydrograph name and a pond's stage_storage leaving it are
# refused, naming the project; a link at a product's path is replaced.
esc=$work/esc
mkdir -p "$esc/p" "$esc/conf/inner"
cp "$examples"/* "$esc/p/"
cd "$esc" || exit 1
sed 's/REPORT.TXT/..\/ESCAPE.TXT/' p/SITE.DAT >p/UP.DAT
# The field holds 40 characters: a short absolute name, a link to the case.
short=/tmp/kovril-whole-$$
ln -s "$esc" "$short"
sed "s|INFLOW.HYD|$short/ABSOLUTE.HYD|" p/SITE.DAT >p/ABS.DAT
# A name of the temporary files' kind, which a later run would remove.
sed 's/REPORT.TXT/.kovril-batch-REPORT/' p/SITE.DAT >p/TEMP.DAT
"$batch" run --quiet --out conf/inner p/UP.DAT p/ABS.DAT p/TEMP.DAT 2>"$work/esc.err"
status=$?
[ "$status" -eq 1 ] || fail "names leaving --out: status $status, expected 1"
grep -q "^p/TEMP.DAT: error: the report output filename .kovril-batch-REPORT begins as the run's temporary files" \
  "$work/esc.err" || fail "TEMP: not refused: $(cat "$work/esc.err")"
for project in UP ABS; do
  grep -q "^p/$project.DAT: error: .* would be written outside the output folder conf/inner" "$work/esc.err" ||
    fail "$project: not refused: $(cat "$work/esc.err")"
done
[ -z "$(ls conf/inner)" ] || fail "names leaving --out: written in it: $(ls conf/inner)"
[ ! -e conf/ESCAPE.TXT ] && [ ! -e ABSOLUTE.HYD ] || fail "names leaving --out: written outside it"
sed 's/^stage_storage.*/stage_storage = "..\/OUT.STO"/' p/SITE.TOML >p/OUT.TOML
"$batch" basin --out conf/inner p/OUT.TOML >/dev/null 2>"$work/esc.err"
[ $? -eq 1 ] && grep -q "stage_storage.*would be written outside the output folder" "$work/esc.err" ||
  fail "stage_storage leaving --out: $(cat "$work/esc.err")"
[ ! -e conf/OUT.STO ] && [ -z "$(ls conf/inner)" ] || fail "stage_storage leaving --out: written"
echo precious >victim
ln -s "$esc/victim" conf/inner/SITE-flows.csv
"$batch" run --quiet --out conf/inner p/SITE.DAT 2>/dev/null
ran $? || fail "a link in --out: the run failed"
[ "$(cat victim)" = precious ] || fail "a link in --out: its target was written"
[ -f conf/inner/SITE-flows.csv ] && [ ! -L conf/inner/SITE-flows.csv ] || fail "a link in --out: not replaced"
# Without --out the project's folder keeps its rules: the report goes where
# the project names it.
"$batch" run --quiet p/UP.DAT 2>/dev/null
ran $? || fail "../ without --out: the run failed"
[ -s ESCAPE.TXT ] || fail "../ without --out: no ESCAPE.TXT beside p/"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "all whole"
