#!/usr/bin/env bash
# Terminal types: one the terminal database lacks falls back with a warning; the plain
# xterm name still starts.
source "$(dirname "$0")/lib.sh"

mkdir -p "$dir"
for term in ludrix-no-such-term xterm; do
    $T -f /dev/null new-session -d -s e2e -x 80 -y 25 \
        "cd '$dir' && TERM=$term $LUDRIX 2>'$WORK/err'; echo \"[exit \$?]\"; sleep 30"
    wait_for "Generate Reports"
    keys M-f
    wait_for "Exit Ludrix"
    keys x
    wait_for "[exit 0]"
    if [ $term = ludrix-no-such-term ]; then
        grep -qF "no description of the terminal type 'ludrix-no-such-term' was found; using xterm-256color" \
            "$WORK/err" || fail "no warning for an unknown TERM: $(cat "$WORK/err")"
        [ "$(wc -l <"$WORK/err")" = 1 ] || fail "the warning is not one line: $(cat "$WORK/err")"
    else
        [ ! -s "$WORK/err" ] || fail "TERM=xterm gave messages: $(cat "$WORK/err")"
    fi
    end_session
done
echo "terminal type: ok"
