#!/usr/bin/env bash
# The main window on a first start: menu bar, a new database, the memory figures,
# a terminal too small and back, and a clean exit.
source "$(dirname "$0")/lib.sh"

start
wait_for "Files"
for caption in "Files" "Rounds" "Generate Reports" "Edit/Print Reports" "Utilities" "Help"; do
    screen | grep -qF "$caption" || fail "menu caption missing: $caption"
done

db="$WORK/league/ludrix.mdb"
[ -f "$db" ] || fail "ludrix.mdb was not created"
[ "$(sqlite3 "$db" "select Title from Config")" = "Marlowby Golf League" ] || fail "default title"
[ "$(sqlite3 "$db" "select count(*) from sqlite_master where type='table'")" = 5 ] || fail "five tables"
[ "$(sqlite3 "$db" "select count(*) from sqlite_master where type='index' and sql is not null")" = 8 ] \
    || fail "eight indexes"

# Display Memory: three labelled lines.
keys M-u
wait_for "Display Memory"
keys d
wait_for "Far Memory:"
screen | grep -qE "Far Memory: [0-9]+" || fail "far memory figure"
screen | grep -qE "Stack Space: [0-9]+" || fail "stack space figure"
screen | grep -qE "Current Form: [0-9]+" || fail "current form figure"
keys Enter
wait_gone "Far Memory:"

# Too small, then large again.
resize 70 20
wait_for "80"
screen | grep -qi "larger" || fail "no notice for a small terminal"
resize 80 25
wait_for "Generate Reports"

# Exit through the menu: the program ends with status 0.
keys M-f
wait_for "Exit Ludrix"
keys x
wait_for "[exit 0]"
echo "main window: ok"
