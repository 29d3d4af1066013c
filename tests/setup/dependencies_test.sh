#!/usr/bin/env bash
# The set-up's package installer on a machine that has none of the packages:
# run.sh's call asks for the programs' packages only, test.sh's for the test
# tools too, and without root or sudo one sentence says what to install.
#
# Usage: dependencies_test.sh SCRIPTS_FOLDER
set -euo pipefail
# A grep -q ends at its first match; fed through a pipe, the writer would
# then die of SIGPIPE and, under pipefail, fail the check; so each check
# reads its text from a here-string.
scripts=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# install [tests]: the installer as a user (uid 1000) with nothing installed;
# sudo, when there is one, only says what it would run.
install() {
  bash -c '
    source "$1/dependencies.sh"
    dpkg-query() { return 1; }
    id() { echo 1000; }
    if [ "$2" = no-sudo ]; then command() { return 1; }; else sudo() { echo "sudo $*"; }; fi
    kovril_install_dependencies $3
  ' installer "$scripts" "$@" 2>&1
}

programs=$(install with-sudo "" || true)
grep -q "apt-get install .* libncurses-dev .* cups-client" <<<"$programs" || fail "run.sh's packages: $programs"
for tool in libgtest-dev libbenchmark-dev clang libvterm-dev tmux cups-daemon; do
  grep -qw -- "$tool" <<<"$programs" && fail "run.sh would install the test tool $tool"
done
everything=$(install with-sudo tests || true)
for tool in libgtest-dev libbenchmark-dev libvterm-dev tmux; do
  grep -qw -- "$tool" <<<"$everything" || fail "test.sh would not install $tool"
done

status=0
without=$(install no-sudo "") || status=$?
[ "$status" -eq 1 ] || fail "without root or sudo: status $status"
grep -q "^Install them as root (apt-get install cmake" <<<"$without" || fail "without root or sudo: $without"
grep -q "sudo apt-get\|command not found" <<<"$without" && fail "without root or sudo it still tried: $without"

[ "$failures" -eq 0 ] && echo "set-up packages check passed"
exit $(( failures > 0 ))
