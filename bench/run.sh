#!/usr/bin/env bash
# Benchmarks: runs each workload with mirvel and, where installed, with the same
# workload written for yabasic, brandy, Lua 5.4 and Python 3 (peers/NAME.yab,
# .bbc, .lua, .py), and prints the ratio mirvel / peer
# measured in the same run (CPU time, the median of $RUNS runs, or the best with
# STAT=best; the runs of mirvel and its peers take turns). A ratio below 1
# means mirvel is faster.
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

# CPU time (user + sys, seconds) of one run of a command; its output (stdout,
# or stderr for brandy) goes to the files named by $1.stdout and $1.stderr.
run_once() {
    local out=$1
    shift
    local TIMEFORMAT="%U %S"
    { time "$@" >"$out.stdout" 2>"$out.stderr"; } 2>&1 | awk '{print $1 + $2}'
}

# The median (or, with STAT=best, the minimum) of the times on stdin.
summary() {
    sort -g | awk -v stat="$STAT" '
        { v[NR] = $1 }
        END {
            if (stat == "best") print v[1]
            else if (NR % 2) print v[(NR + 1) / 2]
            else print (v[NR / 2] + v[NR / 2 + 1]) / 2
        }'
}

OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
workloads=("$@")
if ((${#workloads[@]} == 0)); then
    for f in *.mvl; do workloads+=("${f%.mvl}"); done
fi

# The peers: name, file suffix, command (before the file name).
peer_names=(yabasic brandy lua5.4 python3)
peer_suffixes=(yab bbc lua py)
peer_commands=("yabasic" "brandy -quit" "lua5.4" "$PYTHON")

printf "%-10s %10s %10s %8s %10s %8s %10s %8s %10s %8s\n" workload mirvel \
    yabasic ratio brandy ratio lua5.4 ratio python3 ratio
for w in "${workloads[@]}"; do
    # Which peers have this workload and are installed.
    present=()
    for k in "${!peer_names[@]}"; do
        read -ra cmd <<<"${peer_commands[$k]}"
        if command -v "${cmd[0]}" >/dev/null && [[ -f "peers/$w.${peer_suffixes[$k]}" ]]; then
            present+=("$k")
        fi
    done
    # Round by round, mirvel then each peer once, so that a slow spell of the
    # shared machine falls on all of them alike.
    : >"$OUT/mirvel.times"
    for k in "${present[@]}"; do : >"$OUT/$k.times"; done
    for ((r = 0; r < RUNS; r++)); do
        run_once "$OUT/mirvel" "$MIRVEL" --batch "$w.mvl" >>"$OUT/mirvel.times"
        for k in "${present[@]}"; do
            read -ra cmd <<<"${peer_commands[$k]}"
            run_once "$OUT/$k" "${cmd[@]}" "peers/$w.${peer_suffixes[$k]}" >>"$OUT/$k.times"
        done
    done
    m=$(summary <"$OUT/mirvel.times")
    mine=$(tr -d ' \r\n' <"$OUT/mirvel.stdout")
    row=$(printf "%-10s %10s" "$w" "$m")
    for k in "${!peer_names[@]}"; do
        t="-" ratio="-"
        if [[ " ${present[*]} " == *" $k "* ]]; then
            t=$(summary <"$OUT/$k.times")
            if [[ "${peer_names[$k]}" == brandy ]]; then
                result=$(grep -v '^heap.c' "$OUT/$k.stderr" | tr -d ' \r\n')
            else
                result=$(tr -d ' \r\n' <"$OUT/$k.stdout")
            fi
            [[ "$result" == "$mine" ]] || echo "  $w: ${peer_names[$k]}'s result differs: $result" >&2
            ratio=$(awk -v a="$m" -v b="$t" 'BEGIN{printf "%.2f", (b > 0 ? a / b : 0)}')
        fi
        row+=$(printf " %10s %8s" "$t" "$ratio")
    done
    echo "$row"
done
if (($# == 0)) && command -v "${CXX:-g++}" >/dev/null; then
    echo
    MIRVEL="$(cd "$(dirname "$MIRVEL")" && pwd)/$(basename "$MIRVEL")" bash kernel/run.sh
fi
