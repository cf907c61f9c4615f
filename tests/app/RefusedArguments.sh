#!/bin/sh
# Arguments sarvo can't use are refused at once: status 2, the reason and the usage on stderr, and
# nothing made (the data folder given is not created).
# usage: RefusedArguments.sh <sarvo> <work folder> <expected message> <arguments...>
set -u
sarvo=$1 work=$2 message=$3
shift 3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
err=$("$sarvo" --data-dir "$work/data" "$@" 2>&1 >/dev/null)
status=$?
printf '%s\n' "$err"
[ "$status" -eq 2 ] || { echo "FAIL: exit status $status, expected 2" >&2; exit 1; }
printf '%s\n' "$err" | grep -qxF "sarvo: $message" || { echo "FAIL: no line 'sarvo: $message'" >&2; exit 1; }
printf '%s\n' "$err" | grep -q '^usage:' || { echo "FAIL: no usage on stderr" >&2; exit 1; }
[ ! -e "$work/data" ] || { echo "FAIL: the data folder was made" >&2; exit 1; }
