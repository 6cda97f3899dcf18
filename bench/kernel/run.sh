#!/usr/bin/env bash
# Kernel micro-benchmark: MXPROD of two 500 x 500 matrices called from a script
# against the naive triple loop in C++ compiled with -O2, each timed around the
# product alone (best of three). Prints both times and mirvel / naive.
set -u
cd "$(dirname "$0")"
MIRVEL=${MIRVEL:-../../build/mirvel}
CXX=${CXX:-g++}
if [[ ! -x "$MIRVEL" ]]; then
    echo "build the interpreter first (make build)" >&2
    exit 1
fi
naive=$(mktemp)
trap 'rm -f "$naive"' EXIT
"$CXX" -O2 -o "$naive" naive_product.cpp || exit 1
read -r -d '' mine_sum mine_time < <("$MIRVEL" --batch mxprod.mvl; printf '\0')
read -r -d '' naive_sum naive_time < <("$naive" 500 3; printf '\0')
[[ "$mine_sum" == "$naive_sum" ]] || echo "  mxprod: checksums differ: $mine_sum vs $naive_sum" >&2
printf "%-10s %10s %10s %8s\n" kernel mirvel naive-O2 ratio
printf "%-10s %10s %10s %8s\n" mxprod500 "$mine_time" "$naive_time" \
    "$(awk -v a="$mine_time" -v b="$naive_time" 'BEGIN{printf "%.2f", (b > 0 ? a / b : 0)}')"
