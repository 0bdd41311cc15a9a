#!/usr/bin/env bash
# The terminal is given back in a usable state when the program is ended by a signal.
source "$(dirname "$0")/lib.sh"

for signal in TERM HUP INT; do
    start
    wait_for "Generate Reports"
    shell=$($T display -p -t e2e '#{pane_pid}')
    program=$(pgrep -P "$shell" -x ludrix || true)
    [ -n "$program" ] || fail "no ludrix process under the pane's shell"
    kill -s "$signal" "$program"
    # The shell's line after the program shows on the normal screen: the program left its
    # full-screen mode and ended with 128 + the signal number.
    case $signal in TERM) code=143 ;; HUP) code=129 ;; INT) code=130 ;; esac
    wait_for "[exit $code]"
    screen | grep -q "Generate Reports" && fail "the program's screen is still shown after SIG$signal"
    end_session
done
echo "signals: ok"
