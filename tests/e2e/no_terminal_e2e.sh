#!/usr/bin/env bash
# Without a terminal the program says why and exits with status 1, touching nothing.
source "$(dirname "$0")/lib.sh"

cd "$WORK"
set +e
"$LUDRIX" </dev/null >"$WORK/out" 2>&1
status=$?
set -e
out=$(cat "$WORK/out")
[ "$status" = 1 ] || fail "exit status $status, expected 1"
echo "$out" | grep -qi "terminal" || fail "no message about the terminal: $out"
[ ! -e "$WORK/ludrix.mdb" ] || fail "a database was created"

# --help and --version work anywhere.
"$LUDRIX" --help | grep -q -- "--dir" || fail "--help"
"$LUDRIX" --version | grep -q "ludrix" || fail "--version"
echo "no terminal: ok"
