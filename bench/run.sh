#!/usr/bin/env bash
# Benchmarks: runs each workload with mirvel and, where installed, with the same
# workload written for yabasic and brandy, and prints the ratio mirvel / peer
# measured in the same run (CPU time, best of $RUNS). A ratio below 1 means
# mirvel is faster.
#   bench/run.sh [workload ...]      (default: every *.mvl here)
#   INSTALL_PEERS=1 bench/run.sh     installs the peers with apt-get first
set -u
cd "$(dirname "$0")"
RUNS=${RUNS:-3}
export SDL_VIDEODRIVER=dummy  # brandy is an SDL build: no window here
MIRVEL=${MIRVEL:-../build/mirvel}

if [[ "${INSTALL_PEERS:-0}" == 1 ]]; then
    command -v yabasic >/dev/null && command -v brandy >/dev/null ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq yabasic brandy >/dev/null
fi
if [[ ! -x "$MIRVEL" ]]; then
    echo "build the interpreter first (make build)" >&2
    exit 1
fi

# Best CPU time (user + sys, seconds) of $RUNS runs of a command; its output
# (stdout, or stderr for brandy) goes to the file named by $OUT.
best_time() {
    local best="" t
    for ((r = 0; r < RUNS; r++)); do
        local TIMEFORMAT="%U %S"
        t=$( { time "$@" >"$OUT.stdout" 2>"$OUT.stderr"; } 2>&1 | awk '{print $1 + $2}')
        if [[ -z "$best" ]] || awk -v a="$t" -v b="$best" 'BEGIN{exit !(a < b)}'; then best=$t; fi
    done
    echo "$best"
}

OUT=$(mktemp)
trap 'rm -f "$OUT" "$OUT".*' EXIT
workloads=("$@")
if ((${#workloads[@]} == 0)); then
    for f in *.mvl; do workloads+=("${f%.mvl}"); done
fi

printf "%-10s %10s %10s %8s %10s %8s\n" workload mirvel yabasic ratio brandy ratio
for w in "${workloads[@]}"; do
    m=$(best_time "$MIRVEL" --batch "$w.mvl")
    mine=$(tr -d ' \n' <"$OUT.stdout")
    yab="-" yr="-" bbc="-" br="-"
    if command -v yabasic >/dev/null && [[ -f "peers/$w.yab" ]]; then
        yab=$(best_time yabasic "peers/$w.yab")
        [[ "$(tr -d ' \n' <"$OUT.stdout")" == "$mine" ]] || echo "  $w: yabasic's result differs: $(tr '\n' ' ' <"$OUT.stdout")" >&2
        yr=$(awk -v a="$m" -v b="$yab" 'BEGIN{printf "%.2f", (b > 0 ? a / b : 0)}')
    fi
    if command -v brandy >/dev/null && [[ -f "peers/$w.bbc" ]]; then
        bbc=$(best_time brandy -quit "peers/$w.bbc")
        grep -v '^heap.c' "$OUT.stderr" | tr -d ' \r\n' >"$OUT.peer"
        [[ "$(cat "$OUT.peer")" == "$mine" ]] || echo "  $w: brandy's result differs: $(cat "$OUT.peer")" >&2
        br=$(awk -v a="$m" -v b="$bbc" 'BEGIN{printf "%.2f", (b > 0 ? a / b : 0)}')
    fi
    printf "%-10s %10s %10s %8s %10s %8s\n" "$w" "$m" "$yab" "$yr" "$bbc" "$br"
done
