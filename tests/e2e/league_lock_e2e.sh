#!/usr/bin/env bash
# One program per league folder: while one runs, a second start on the same folder says
# which process holds it and exits with status 1, before it takes the terminal; the first
# goes on undisturbed, and once it has ended the folder can be opened again.
source "$(dirname "$0")/lib.sh"

start
wait_for "Files"
holder=$($T list-panes -t e2e -F '#{pane_pid}')
pid=$(pgrep -P "$holder" -f "$LUDRIX" | head -1)
[ -n "$pid" ] || fail "the first program's process was not found"

# refused WHAT FOLDER: a start on the folder says the first program holds it, exit status 1.
refused() {
    set +e
    "$LUDRIX" --dir "$2" </dev/null >"$WORK/out" 2>"$WORK/err"
    local status=$?
    set -e
    local want="ludrix: the league in $(cd "$2" && pwd -P) is open in another program (process $pid)"
    [ "$status" = 1 ] || fail "$1: exit status $status, expected 1"
    [ "$(cat "$WORK/err")" = "$want" ] || fail "$1 said '$(cat "$WORK/err")', expected '$want'"
    [ ! -s "$WORK/out" ] || fail "$1 wrote to the terminal: $(cat "$WORK/out")"
}
refused "second start" "$dir"

# A folder whose ludrix.mdb is a link to the open league's file is refused the same way.
other="$WORK/other"
mkdir -p "$other"
ln -s "$dir/ludrix.mdb" "$other/ludrix.mdb"
refused "start through a link" "$other"

# The first program still works and ends as usual; the folder is free again afterwards.
keys M-f
wait_for "Exit Ludrix"
keys x
wait_for "[exit 0]"
set +e
"$LUDRIX" --dir "$dir" </dev/null >/dev/null 2>"$WORK/err"
set -e
grep -q "open in another program" "$WORK/err" && fail "the folder stayed locked"
echo "league lock: ok"
