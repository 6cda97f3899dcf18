#!/usr/bin/env bash
# Runs one script test: NAME.mvl is run with `mirvel --batch NAME.mvl` from its own
# folder and its output must equal NAME.out byte for byte.
# Optional files beside it: NAME.in (standard input), NAME.args (command line,
# `{}` stands for the script's file name) and NAME.code (expected exit code).
# A third argument names another folder that holds NAME.out and those files
# (the examples keep their expected output out of the examples folder).
# A folder NAME.files holds files the script must write into its own folder:
# each is compared byte for byte with the file of that name, which is then removed.
set -u
mirvel="$1"
script="$2"
dir="$(dirname "$script")"
base="$(basename "$script" .mvl)"
expected_dir="$(cd "${3:-$dir}" && pwd)"
cd "$dir" || exit 2

if [[ -f "$expected_dir/$base.args" ]]; then
    args_text="$(<"$expected_dir/$base.args")"
    args_text="${args_text//\{\}/$base.mvl}"
    read -r -a args <<<"$args_text"
else
    args=(--batch "$base.mvl")
fi
input=/dev/null
[[ -f "$expected_dir/$base.in" ]] && input="$expected_dir/$base.in"
expected_code=0
[[ -f "$expected_dir/$base.code" ]] && expected_code="$(tr -d '[:space:]' <"$expected_dir/$base.code")"

actual="$(mktemp)"
trap 'rm -f "$actual"' EXIT
timeout 30 "$mirvel" "${args[@]}" <"$input" >"$actual" 2>&1
code=$?

status=0
if ! cmp -s "$actual" "$expected_dir/$base.out"; then
    echo "output differs from $base.out (expected, actual):"
    diff -u "$expected_dir/$base.out" "$actual" | head -n 60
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
