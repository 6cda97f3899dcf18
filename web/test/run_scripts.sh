#!/usr/bin/env bash
# Runs every script test (tests/scripts/AREA/NAME.mvl with NAME.out) through the
# node build of the web interpreter, with the same expected outputs as the native
# build. Usage: run_scripts.sh BUILD_WEB_DIR
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build-web}" && pwd)"
runner="$build/node/mirvel-node"
# run_script.sh runs one command: this wrapper is it.
cat >"$runner" <<WRAP
#!/bin/sh
exec node --no-experimental-fetch --stack-size=7000 "$build/node/mirvel-node.js" "\$@"
WRAP
chmod +x "$runner"

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT
jobs="${JOBS:-$(nproc)}"
find "$root/tests/scripts" -name '*.mvl' | sort | while read -r script; do
    [[ -f "${script%.mvl}.out" ]] && echo "$script"
done | xargs -P "$jobs" -I{} bash -c '
    script="$1"; name="${script#'"$root"'/tests/scripts/}"; name="${name%.mvl}"
    log="'"$results"'/$(echo "$name" | tr / _)"
    if bash "'"$root"'/tests/run_script.sh" "'"$runner"'" "$script" >"$log.fail" 2>&1; then
        rm "$log.fail"; touch "$log.pass"
    else
        echo "web script/$name FAILED"; cat "$log.fail"
    fi' _ {}
passed=$(find "$results" -name '*.pass' | wc -l)
failed=$(find "$results" -name '*.fail' | wc -l)
echo "web scripts: $passed passed, $failed failed"
[[ $failed -eq 0 && $passed -gt 0 ]]
