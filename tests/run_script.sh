#!/usr/bin/env bash
# Runs one script test: NAME.mvl is run with `mirvel --batch NAME.mvl` from its own
# folder and its output must equal NAME.out byte for byte.
# Optional files beside it: NAME.in (standard input), NAME.args (command line,
# `{}` stands for the script's file name) and NAME.code (expected exit code).
# A folder NAME.files holds files the script must write into its own folder:
# each is compared byte for byte with the file of that name, which is then removed.
set -u
mirvel="$1"
script="$2"
dir="$(dirname "$script")"
base="$(basename "$script" .mvl)"
cd "$dir" || exit 2

if [[ -f "$base.args" ]]; then
    args_text="$(<"$base.args")"
    args_text="${args_text//\{\}/$base.mvl}"
    read -r -a args <<<"$args_text"
else
    args=(--batch "$base.mvl")
fi
input=/dev/null
[[ -f "$base.in" ]] && input="$base.in"
expected_code=0
[[ -f "$base.code" ]] && expected_code="$(tr -d '[:space:]' <"$base.code")"

actual="$(mktemp)"
trap 'rm -f "$actual"' EXIT
timeout 30 "$mirvel" "${args[@]}" <"$input" >"$actual" 2>&1
code=$?

status=0
if ! cmp -s "$actual" "$base.out"; then
    echo "output differs from $base.out (expected, actual):"
    diff -u "$base.out" "$actual" | head -n 60
    status=1
fi
if [[ -d "$base.files" ]]; then
    for expected_file in "$base.files"/*; do
        written="$(basename "$expected_file")"
        if ! cmp -s "$expected_file" "$written"; then
            echo "written file $written differs from $expected_file (or is missing)"
            status=1
        fi
        rm -f "$written"
    done
fi
if [[ "$code" != "$expected_code" ]]; then
    echo "exit code $code, expected $expected_code"
    status=1
fi
exit $status
