#!/usr/bin/env bash
# Benchmarks: runs each workload with mirvel and, where installed, with the same
# workload written for yabasic, brandy, Lua 5.4 and Python 3 (peers/NAME.yab,
# .bbc, .lua, .py), and prints the ratio mirvel / peer
# measured in the same run (CPU time, the median of $RUNS runs, or the best with
# STAT=best). A ratio below 1 means mirvel is faster.
#   bench/run.sh [workload ...]      (default: every *.mvl here, then the
#                                     kernel micro-benchmark in kernel/)
#   INSTALL_PEERS=1 bench/run.sh     installs the peers with apt-get first
set -u
cd "$(dirname "$0")"
RUNS=${RUNS:-5}
STAT=${STAT:-median}
export SDL_VIDEODRIVER=dummy  # brandy is an SDL build: no window here
MIRVEL=${MIRVEL:-../build/mirvel}
# The Python peers need numpy: the distribution's python3 has it where a
# python3 earlier on PATH may not.
if [[ -z "${PYTHON:-}" ]]; then
    PYTHON=python3
    [[ -x /usr/bin/python3 ]] && PYTHON=/usr/bin/python3
fi

if [[ "${INSTALL_PEERS:-0}" == 1 ]]; then
    command -v yabasic >/dev/null && command -v brandy >/dev/null && command -v lua5.4 >/dev/null ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq yabasic brandy lua5.4 >/dev/null
fi
if [[ ! -x "$MIRVEL" ]]; then
    echo "build the interpreter first (make build)" >&2
    exit 1
fi

# CPU time (user + sys, seconds) of $RUNS runs of a command, their median or
# (STAT=best) their minimum; its output (stdout, or stderr for brandy) goes to
# the file named by $OUT.
best_time() {
    local times=() t
    for ((r = 0; r < RUNS; r++)); do
        local TIMEFORMAT="%U %S"
        t=$( { time "$@" >"$OUT.stdout" 2>"$OUT.stderr"; } 2>&1 | awk '{print $1 + $2}')
        times+=("$t")
    done
    printf '%s\n' "${times[@]}" | sort -g | awk -v stat="$STAT" '
        { v[NR] = $1 }
        END {
            if (stat == "best") print v[1]
            else if (NR % 2) print v[(NR + 1) / 2]
            else print (v[NR / 2] + v[NR / 2 + 1]) / 2
        }'
}

OUT=$(mktemp)
trap 'rm -f "$OUT" "$OUT".*' EXIT
workloads=("$@")
if ((${#workloads[@]} == 0)); then
    for f in *.mvl; do workloads+=("${f%.mvl}"); done
fi

# peer NAME SUFFIX COMMAND...: times peers/$w.SUFFIX with COMMAND when both exist,
# checks its result against mirvel's, and appends "time ratio" to the row.
peer() {
    local name=$1 suffix=$2
    shift 2
    local t="-" ratio="-"
    if command -v "$1" >/dev/null && [[ -f "peers/$w.$suffix" ]]; then
        t=$(best_time "$@" "peers/$w.$suffix")
        local result
        if [[ "$name" == brandy ]]; then
            result=$(grep -v '^heap.c' "$OUT.stderr" | tr -d ' \r\n')
        else
            result=$(tr -d ' \r\n' <"$OUT.stdout")
        fi
        [[ "$result" == "$mine" ]] || echo "  $w: $name's result differs: $result" >&2
        ratio=$(awk -v a="$m" -v b="$t" 'BEGIN{printf "%.2f", (b > 0 ? a / b : 0)}')
    fi
    row+=$(printf " %10s %8s" "$t" "$ratio")
}

printf "%-10s %10s %10s %8s %10s %8s %10s %8s %10s %8s\n" workload mirvel \
    yabasic ratio brandy ratio lua5.4 ratio python3 ratio
for w in "${workloads[@]}"; do
    m=$(best_time "$MIRVEL" --batch "$w.mvl")
    mine=$(tr -d ' \r\n' <"$OUT.stdout")
    row=$(printf "%-10s %10s" "$w" "$m")
    peer yabasic yab yabasic
    peer brandy bbc brandy -quit
    peer lua5.4 lua lua5.4
    peer python3 py "$PYTHON"
    echo "$row"
done
if (($# == 0)) && command -v "${CXX:-g++}" >/dev/null; then
    echo
    MIRVEL="$(cd "$(dirname "$MIRVEL")" && pwd)/$(basename "$MIRVEL")" bash kernel/run.sh
fi
