#!/usr/bin/env bash
# scripts/time-limit, as make test runs the whole test run under it: a run
# that hangs fails with its message once the time is up, and what it
# started is ended with it; one that finishes in time keeps its status.
# Usage: time_limit_test.sh SOURCE_DIR
set -uo pipefail
limit=$1/scripts/time-limit
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$limit" 1s sh -c 'sleep 300 & echo $! >"$1"; sleep 300' sh "$work/child" 2>"$work/stderr"
status=$?
[ $status -eq 124 ] || fail "a hanging run ended with status $status, not 124"
grep -q "stopped after 1s, the time limit of the whole run" "$work/stderr" ||
  fail "no message: $(cat "$work/stderr")"
child=$(cat "$work/child")
for _ in $(seq 50); do
  kill -0 "$child" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$child" 2>/dev/null; then
  fail "what the hanging run started still runs"
  kill "$child"
fi

"$limit" 60s sh -c 'exit 3' 2>"$work/stderr"
status=$?
[ $status -eq 3 ] || fail "a run in time ended with status $status, not its own 3"
[ ! -s "$work/stderr" ] || fail "a run in time has a message: $(cat "$work/stderr")"

[ $failures -eq 0 ]
