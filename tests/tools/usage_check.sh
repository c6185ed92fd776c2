#!/bin/sh
# usage_check.sh TOOL: the tool answers --help with its usage on standard
# output and status 0, and an unknown option with its usage on standard error
# and status 2, doing nothing else.
tool=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

out=$("$tool" --help 2>/dev/null)
status=$?
[ "$status" -eq 0 ] || { echo "--help exits $status, not 0"; exit 1; }
echo "$out" | grep -q '^usage: ' || { echo "--help prints no usage"; exit 1; }

err=$("$tool" --no-such-option 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] || { echo "a bad option exits $status, not 2"; exit 1; }
echo "$err" | grep -q 'usage: ' || { echo "a bad option prints no usage on stderr"; exit 1; }
[ -z "$(ls -A)" ] || { echo "a bad option left files behind: $(ls -A)"; exit 1; }
exit 0
