#!/bin/sh
# The WebAssembly build under node gives what the native build gives: the suite
# signature, and the output, messages and exit status of skirma-cli on a set of battles.
# Usage: web_same_as_native.sh NATIVE_CLI NATIVE_SIGNATURE WEB_BUILD EXAMPLES CORPUS
set -u
cli=$1 signature=$2 web=$3 examples=$4 corpus=$5
node=${NODE:-node}
if [ ! -f "$web/cli/skirma-cli.js" ] || [ ! -f "$web/web/suite-signature.js" ]; then
    echo "no WebAssembly build in $web: make web builds it"
    exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0

native=$("$signature" "$examples/skirmish.txt")
wasm=$("$node" "$web/web/suite-signature.js" "$examples/skirmish.txt")
echo "suite signature: native $native, node $wasm"
[ -n "$native" ] && [ "$native" = "$wasm" ] || failed=1

# Runs both with the same arguments, an argument LOG naming a file of each side's own
# that is compared too.
run() {
    side=$1
    shift
    for argument; do
        shift
        [ "$argument" = LOG ] && argument="$out/$side.log"
        set -- "$@" "$argument"
    done
    : >"$out/$side.log"
    if [ "$side" = native ]; then "$cli" "$@"; else "$node" "$web/cli/skirma-cli.js" "$@"; fi >"$out/$side" 2>&1
    echo "exit $?" >>"$out/$side"
    cat "$out/$side.log" >>"$out/$side"
}

same() {
    run native "$@"
    run node "$@"
    if cmp -s "$out/native" "$out/node"; then
        echo "same: $*"
    else
        echo "DIFFERENT: $*"
        diff "$out/native" "$out/node" | head -20
        failed=1
    fi
}

same "$examples/skirmish.txt" --fight 1000 --save -
same "$examples/skirmish.txt" --seed 5 --fight 3000 --report -
same "$examples/skirmish.txt" --seed 5 --fight 500 --report-csv -
# Where the build has no threads, the battles of the threads are fought alone, alike.
same "$examples/skirmish.txt" --seed 5 --threads 4 --fight 500 --save -
same "$examples/skirmish.txt" --seed 2 --sweep Zorg/Fighter/ships=0..40:10 --fight 200 --report-csv -
same "$examples/skirmish.txt" --detailed LOG --save -
for battle in "$corpus"/*.txt; do
    same "$battle" --seed 3 --fight 300 --save - --report-csv -
done
exit $failed
