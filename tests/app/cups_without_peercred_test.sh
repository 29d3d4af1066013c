#!/bin/sh
# The print check on a cupsd that knows no PeerCred directive: the check must
# find that out and configure the spooler without it.
#
# Usage: cups_without_peercred_test.sh PRINT_DRIVER
# Exit status 77 (skipped) when CUPS is not installed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
REAL_CUPSD=$(PATH=$PATH:/usr/sbin:/sbin command -v cupsd || true)
[ -n "$REAL_CUPSD" ] || { echo "SKIP: cupsd is not installed (Debian: cups-daemon)"; exit 77; }
export REAL_CUPSD
output=$(PATH="$here/cupsd_without_peercred:$PATH:/usr/sbin:/sbin" "$here/cups_print_test.sh" "$1" 2>&1) || {
  status=$?
  echo "$output"
  exit "$status"
}
echo "$output"
echo "$output" | grep -q 'knows no PeerCred' || { echo "FAIL: the check did not notice the missing PeerCred" >&2; exit 1; }
