#!/usr/bin/env bash
# Nothing written is lost, whichever way a run ends: a runtime error after 1 MB
# of PRINT #, END, STOP and SYSTEM with a channel left open, and Ctrl+C, SIGTERM
# and SIGHUP while a script writes in an endless loop or waits.
#   ways_out.sh MIRVEL
set -u
# Background runs get a process group of their own, where Ctrl+C is not
# ignored as it is for the background jobs of a script.
set -m
mirvel="$(realpath "$1")"
work="$(mktemp -d)"
pid=""
trap '[[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 2
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A file every line of which is "line <n> of the run" and that ends with CR LF.
check_whole_lines() {
    local file=$1 what=$2
    [[ -s "$file" ]] || { fail "$what: $file is empty or missing"; return; }
    [[ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" == '\r\n' ]] ||
        fail "$what: $file does not end with a complete line"
    local bad
    bad=$(tr -d '\r' <"$file" | grep -cvE '^line [0-9]+ of the run$')
    [[ "$bad" == 0 ]] || fail "$what: $file has $bad broken lines"
}

# Waits at most 20 s for the background run $pid to end (then kills it) and
# puts its exit status in $code. The signals go to mirvel itself, not to a
# wrapper such as timeout.
finish() {
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        fail "the run did not end after the signal"
    fi
    wait "$pid"
    code=$?
    pid=""
}

# Waits (at most 5 s) until the file has some bytes.
wait_for_bytes() {
    for _ in $(seq 50); do
        [[ -s "$1" ]] && return 0
        sleep 0.1
    done
    return 1
}

# ---- a runtime error after 1 MB ----
cat >error.mvl <<'MVL'
OPEN "error.txt" FOR OUTPUT AS #1
FOR i = 1 TO 60000
    PRINT #1, "line "; i; " of the run"
NEXT i
PRINT #9, "no such channel"
PRINT "not reached"
MVL
timeout 20 "$mirvel" --batch error.mvl >error.log 2>&1
grep -q '^File channel not open: # 9$' error.log || fail "runtime error: message missing"
grep -q 'not reached' error.log && fail "runtime error: the run went on"
check_whole_lines error.txt "runtime error"
[[ "$(tr -d '\r' <error.txt | wc -l)" == 60000 ]] || fail "runtime error: lines missing"
(($(stat -c %s error.txt) > 1000000)) || fail "runtime error: less than 1 MB written"

# ---- END, STOP and SYSTEM with the channel still open ----
for ending in END STOP "SYSTEM 4"; do
    printf 'OPEN "end.txt" FOR OUTPUT AS #1\nFOR i = 1 TO 3000\nPRINT #1, "line "; i; " of the run"\nNEXT i\n%s\nPRINT "not reached"\n' \
        "$ending" >end.mvl
    timeout 20 "$mirvel" --batch end.mvl >end.log 2>&1
    code=$?
    [[ "$ending" == "SYSTEM 4" && "$code" != 4 ]] && fail "SYSTEM 4: exit status $code"
    check_whole_lines end.txt "$ending"
    [[ "$(tr -d '\r' <end.txt | wc -l)" == 3000 ]] || fail "$ending: lines missing"
    rm -f end.txt
done

# ---- signals while a script writes in an endless loop ----
cat >endless.mvl <<'MVL'
OPEN "endless.txt" FOR OUTPUT AS #1
i = 0
PRINT "started";
DO
    i = i + 1
    PRINT #1, "line "; i; " of the run"
LOOP
MVL
for pair in INT:130 TERM:143 HUP:129; do
    signal=${pair%%:*}
    expected=${pair##*:}
    rm -f endless.txt
    "$mirvel" --batch endless.mvl >endless.log 2>&1 &
    pid=$!
    wait_for_bytes endless.txt || fail "SIG$signal: the script did not start writing"
    kill -"$signal" "$pid"
    finish
    [[ "$code" == "$expected" ]] || fail "SIG$signal: exit status $code, expected $expected"
    [[ "$(cat endless.log)" == $'started\nInterrupted' ]] ||
        fail "SIG$signal: console output was: $(cat endless.log)"
    check_whole_lines endless.txt "SIG$signal"
done

# ---- Ctrl+C during a pause and during INPUT: the wait gives up at once ----
printf 'PRINT "waiting"\nSLEEP 30000\nPRINT "not reached"\n' >pause.mvl
"$mirvel" pause.mvl </dev/null >pause.log 2>&1 &
pid=$!
wait_for_bytes pause.log
sleep 0.2
start=$SECONDS
kill -INT "$pid"
finish
[[ "$code" == 130 ]] || fail "SLEEP: exit status $code"
((SECONDS - start < 5)) || fail "SLEEP: the pause was not cut short"
grep -q '^Interrupted$' pause.log || fail "SLEEP: no Interrupted line"
grep -q 'not reached\|Execution complete' pause.log && fail "SLEEP: the run went on"

mkfifo keys
printf 'INPUT "name"; n$\nPRINT "not reached"\n' >input.mvl
# Not in batch mode, where INPUT answers itself; the writer that never
# writes keeps INPUT waiting.
"$mirvel" input.mvl <keys >input.log 2>&1 &
pid=$!
exec 3>keys
wait_for_bytes input.log
sleep 0.2
kill -INT "$pid"
finish
exec 3>&-
[[ "$code" == 130 ]] || fail "INPUT: exit status $code"
grep -q '^Interrupted$' input.log || fail "INPUT: no Interrupted line: $(cat input.log)"
grep -q 'not reached\|Input past end' input.log && fail "INPUT: the run went on"

if ((failures > 0)); then
    echo "$failures failed"
    exit 1
fi
echo "all ways out keep what was written"
