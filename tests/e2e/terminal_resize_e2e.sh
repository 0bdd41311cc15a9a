#!/usr/bin/env bash
# The shell's screen comes back as it was after the program, even when the terminal was
# made larger while a window was open.
source "$(dirname "$0")/lib.sh"

mkdir -p "$dir"
$T -f /dev/null new-session -d -s e2e -x 80 -y 25 "bash --norc --noprofile"
keys "PS1='shell\$ '; clear; echo line-one; echo line-two" Enter
wait_for "line-two"
literal "TERM=xterm-256color $LUDRIX --dir '$dir'; echo \"[exit \$?]\""
keys Enter
wait_for "Files"
keys M-r
wait_for "Enter Rounds"
keys e
wait_for "Courses:"
resize 100 30
wait_for "Courses:"
keys M-x
wait_gone "Courses:"
keys M-f
wait_for "Exit Ludrix"
keys x
wait_for "[exit 0]"

after=$(screen)
[ "$(sed -n 1p <<<"$after")" = "line-one" ] || fail "the shell's first line is not back on top"
[ "$(sed -n 2p <<<"$after")" = "line-two" ] || fail "the shell's second line moved"
if grep -qE '░|│|┌|└|Ludrix' <<<"$after"; then fail "parts of the program's screen were left"; fi
echo "terminal resize: ok"
