#!/usr/bin/env bash
# When the system has no file descriptor left, OPEN says there is no free channel
# (instead of blaming the file) and stops the run.
#   open_file_limit.sh MIRVEL
set -u
mirvel="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
printf 'FOR c = 1 TO 32\n    OPEN "f" + STR$(c) FOR OUTPUT AS #c\nNEXT c\nPRINT "not reached"\n' >many.mvl
output="$(ulimit -n 16 && timeout 20 "$mirvel" --batch many.mvl 2>&1)"
if [[ "$output" != "Too many open files (no free channel)" ]]; then
    echo "FAIL: output was: $output"
    exit 1
fi
echo "OPEN reports the exhausted descriptors"
