#!/bin/sh
# Every option kovril-batch --help lists, and each sub-command's --help,
# appears in the synopsis of that sub-command in the man page and in the
# README.
#
# Usage: help_options_test.sh KOVRIL_BATCH MAN_PAGE README
set -eu
export LC_ALL=C
batch=$1 page=$2 readme=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The man page's synopsis line by line, escapes undone: ".B kovril-batch run" ...
synopsis=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH /p' "$page" | sed 's/\\-/-/g')

# usage COMMAND: the README's usage of the sub-command, an indented
# "build/kovril-batch COMMAND [...]" and the lines of "[...]" that go on with it.
usage() {
  awk -v start="    build/kovril-batch $1 " '
    index($0, start) == 1 { on = 1; print; next }
    on && /^        +\[/ { print; next }
    { on = 0 }' "$readme"
}

for command in "" run check basin design size; do
  # The option lines of the help ("  --out TEXT  ...", "  -h,--help  ..."),
  # but a sub-command's own --help, which the man page gives once.
  options=$("$batch" $command --help | sed -n 's/^  \(-[a-z],\)\{0,1\}\(--[a-z][a-z-]*\).*/\2/p')
  [ -n "$options" ] || fail "kovril-batch $command --help lists no option"
  if [ -n "$command" ]; then
    options=$(printf '%s\n' "$options" | grep -vx -- --help || true)
    # The sub-command's synopsis: from its ".B kovril-batch COMMAND" to the next ".br".
    block=$(printf '%s\n' "$synopsis" | sed -n "/^\.B kovril-batch $command\$/,/^\.br\$/p")
  else
    block=$synopsis
  fi
  [ -n "$block" ] || fail "the man page has no synopsis of '$command'"
  for option in $options; do
    printf '%s\n' "$block" | grep -qF -- "$option" || fail "$page: the synopsis of '$command' lacks $option"
    grep -qF -- "$option" "$readme" || fail "$readme: no $option (of kovril-batch $command)"
    # A sub-command's option stands in its usage line in the README.
    [ -z "$command" ] || usage "$command" | grep -qF -- "[$option" || fail "$readme: the usage of '$command' lacks $option"
  done
done

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
