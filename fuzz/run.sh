#!/usr/bin/env bash
# Runs one fuzz target for a while: bash fuzz/run.sh parse|run SECONDS [libFuzzer options...]
# Paths are absolute: the run target works in a temporary folder of its own.
# The corpus grows in build-fuzz/corpus/TARGET, seeded with every test script; a
# finding is written to build-fuzz/findings/ and makes the run fail.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
target="$1"
seconds="$2"
shift 2
binary="$root/build-fuzz/fuzz/fuzz_$target"
corpus="$root/build-fuzz/corpus/$target"
seeds="$root/build-fuzz/seeds"
findings="$root/build-fuzz/findings"
mkdir -p "$corpus" "$seeds" "$findings"
find tests/scripts examples -name '*.mvl' -exec cp -f {} "$seeds/" \; 2>/dev/null || true
# Options: inputs up to 4 KiB, 10 s per input before it counts as a hang, the
# dictionary of the language's words.
exec "$binary" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -dict="$root/fuzz/mirvel.dict" -artifact_prefix="$findings/$target-" -print_final_stats=1 \
    "$@" "$corpus" "$seeds"
