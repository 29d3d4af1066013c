#!/bin/sh
# The manual pages format without a single warning from groff, style checks
# of the man macros included.
#
# Usage: man_pages_test.sh PAGE...
# Exit status 77 (skipped) when groff is not installed.
set -eu
command -v groff >/dev/null 2>&1 || { echo "SKIP: groff is not installed"; exit 77; }
status=0
for page in "$@"; do
  warnings=$(groff -man -rCHECKSTYLE=3 -Tutf8 -ww -z "$page" 2>&1) || status=1
  if [ -n "$warnings" ]; then
    printf 'FAIL: %s\n%s\n' "$page" "$warnings"
    status=1
  fi
  # The page must say something: the NAME line at least.
  groff -man -Tutf8 -P-cbou "$page" 2>/dev/null | grep -q "^NAME" || { echo "FAIL: $page has no NAME section"; status=1; }
done
[ "$status" -eq 0 ] && echo PASS
exit "$status"
