#!/usr/bin/env bash
# The set-up's package installer on a machine that has none of the packages:
# run.sh's call asks for the programs' packages only, test.sh's for the test
# tools too, and without root or sudo one sentence says what to install.
#
# Usage: dependencies_test.sh SCRIPTS_FOLDER
set -euo pipefail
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
echo "$programs" | grep -q "apt-get install .* libncurses-dev .* cups-client" || fail "run.sh's packages: $programs"
for tool in libgtest-dev libbenchmark-dev clang libvterm-dev tmux cups-daemon; do
  echo "$programs" | grep -qw -- "$tool" && fail "run.sh would install the test tool $tool"
done
everything=$(install with-sudo tests || true)
for tool in libgtest-dev libbenchmark-dev libvterm-dev tmux; do
  echo "$everything" | grep -qw -- "$tool" || fail "test.sh would not install $tool"
done

status=0
without=$(install no-sudo "") || status=$?
[ "$status" -eq 1 ] || fail "without root or sudo: status $status"
echo "$without" | grep -q "^Install them as root (apt-get install cmake" || fail "without root or sudo: $without"
echo "$without" | grep -q "sudo apt-get\|command not found" && fail "without root or sudo it still tried: $without"

[ "$failures" -eq 0 ] && echo "set-up packages check passed"
exit $(( failures > 0 ))
