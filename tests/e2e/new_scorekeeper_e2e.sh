#!/usr/bin/env bash
# A new scorekeeper's first steps: a roster saved by a spreadsheet as plain CSV with
# semicolons (Windows-1252, decimal commas) imported into a league without teams, the teams
# it names made on Yes; a team renamed with a letter the PC set lacks, which is typed as its
# base letter while one without any form rings the bell; the notice line saying what was
# done, gone at the next key; F1 opening the help on the window's topic.
source "$(dirname "$0")/lib.sh"

create_league
printf 'Name;Team;Handicap\r\nH\xfcbner Greta;1;11,5\r\nM\xfcller Jo;2;7,25\r\n' >"$dir/roster.csv"

start
wait_for "Files"

# ---- Import Players: the question about the missing teams, then what was done and how
# the file was read.
import_file roster.csv
wait_for "The file names teams the league does not have: 1, 2."
keys y
wait_for "2 players added, with the new teams Team 1 and Team 2."
screen | grep -qF "(the file was read as Windows-1252 text, separated by semicolons.)" \
    || fail "the message does not say how the file was read"
keys Enter
wait_gone "2 players added"
[ "$(sql "select Name, Team, Handicap from Player order by ID")" = \
    $'Hübner Greta|1|11.5\nMüller Jo|2|7.25' ] \
    || fail "players imported: $(sql "select Name, Team, Handicap from Player")"
[ "$(sql "select ID, Name from Team order by ID")" = $'1|Team 1\n2|Team 2' ] \
    || fail "teams made: $(sql "select ID, Name from Team")"

# ---- Teams: team 1 renamed. ř becomes r; ж and € have no form and ring the bell.
from_menu f "Exit Ludrix:t" "Points:"
literal 1
keys Tab
keys Home S-End BSpace
literal "Dvořák жEagles€"
[ "$($T display -p -t e2e '#{window_bell_flag}')" = 1 ] || fail "no bell for a refused letter"
keys M-u
wait_sql "select Name from Team where ID = 1" "Dvorák Eagles"

# The notice on the bottom row, in the menu's colours, without a key to press.
bottom() { screen | tail -n 1; }
[ "$(bottom)" = " Team 1 Dvorák Eagles updated" ] || fail "the notice line: '$(bottom)'"
$T capture-pane -p -e -t e2e | tail -n 1 | grep -qF $'\e[38;5;16m\e[48;5;248m Team 1' \
    || fail "the notice is not in the menu's colours"
keys Tab                      # the next key takes it away
[ "$(bottom | tr -d '░ ')" = "" ] || fail "the notice stayed: '$(bottom)'"

# ---- F1: the help on the topic of the window in front, then on how to use the help.
keys F1
wait_for "Help: Teams"
wait_for "The Teams Window"
keys F1
wait_for "Help: Using Help"
keys M-x
wait_gone "Help: Using Help"
wait_for "Points:"
