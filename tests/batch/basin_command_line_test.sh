#!/bin/sh
# kovril-batch basin from the shell: the example pond's files, routed by
# kovril-batch run in a project that names them; a refused description
# (status 1, nothing written) and usage errors (status 2).
#
# Usage: basin_command_line_test.sh KOVRIL-BATCH EXAMPLES
set -eu

case $1 in /*) batch=$1 ;; *) batch=$PWD/$1 ;; esac
dir=$(mktemp -d "${TMPDIR:-/tmp}/kovril-basin-XXXXXX")
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cp "$2"/* "$dir"/
cd "$dir"

# The example pond, then the first session's project naming its files.
rc=0
"$batch" basin SITE.TOML --png >basin.out 2>basin.err || rc=$?
[ "$rc" -eq 0 ] || fail "basin SITE.TOML: status $rc: $(cat basin.err)"
for file in SITE.STO SITE.DIS SITE-basin.csv SITE-basin.png; do
  [ -s "$file" ] || fail "basin SITE.TOML wrote no $file"
done
grep -q '^  written: SITE.STO, SITE.DIS, SITE-basin.csv, SITE-basin.png$' basin.out || fail "no list of the files written"
# The project's lines end in CR LF.
sed 's/^BASIN\.STO\(\r\{0,1\}\)$/SITE.STO\1/; s/^BASIN\.DIS\(\r\{0,1\}\)$/SITE.DIS\1/' SITE.DAT >POND.DAT
grep -q '^SITE\.DIS' POND.DAT || fail "the project does not name SITE.DIS"
rc=0
"$batch" run POND.DAT >run.out 2>run.err || rc=$?
[ "$rc" -eq 0 ] || fail "run POND.DAT: status $rc: $(cat run.err)"
[ ! -s run.err ] || fail "run POND.DAT: $(cat run.err)"
grep -q '^  routed: maximum volume ' run.out || fail "run POND.DAT routed nothing: $(cat run.out)"
grep -q 'cfs: PASS$' run.out || fail "the example pond releases more than allowed: $(cat run.out)"
[ "$(wc -l <POND-routing.csv)" -gt 50 ] || fail "POND-routing.csv holds too few records"

# A refused description: its file, line, key and reason; nothing written.
mkdir refused
printf '[storage]\ncontours = [[0, 100], [1, 200]]\n[[outlet]]\ntype = "gate"\n' >refused/BAD.TOML
rc=0
"$batch" basin refused/BAD.TOML --out refused/out >refused.out 2>refused.err || rc=$?
[ "$rc" -eq 1 ] || fail "a refused description: status $rc, expected 1"
grep -qx 'kovril-batch: refused/BAD.TOML: line 4: outlet 1, type: "gate" is not a type of outlet: orifice, weir, v-notch, riser or spillway' refused.err ||
  fail "a refused description: $(cat refused.err)"
[ "$(ls refused)" = BAD.TOML ] || fail "a refused description wrote $(ls refused)"
[ ! -s refused.out ] || fail "a refused description printed a summary"

# Usage errors.
for args in "basin" "basin a.toml b.toml" "basin --bogus SITE.TOML"; do
  rc=0
  # shellcheck disable=SC2086
  "$batch" $args >/dev/null 2>&1 || rc=$?
  [ "$rc" -eq 2 ] || fail "kovril-batch $args: status $rc, expected 2"
done

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
