#!/usr/bin/env bash
# Undo and Redo: a player deleted by mistake comes back whole after a restart, Redo deletes
# him again, a cleared round comes back, the command line lists and takes the steps, and a
# processing run ends the list.
source "$(dirname "$0")/lib.sh"

create_league

# exit_ludrix: Files, Exit Ludrix, and the terminal ended.
exit_ludrix() {
    keys M-f
    wait_for "Exit Ludrix"
    keys x
    wait_for "[exit 0]"
    end_session
}

hist_cols=$(for ((i = 1; i <= 20; i++)); do printf 'history_%d,' "$i"; done)
hist_vals=$(for ((i = 1; i <= 20; i++)); do printf '%s.5,' "$i"; done)
sql "insert into Course (RcdType, ID, Name, Handicap_1, Handicap_2, Handicap_3, Handicap_4,
     Handicap_5, Handicap_6, Handicap_7, Handicap_8, Handicap_9, Par_1, Par_2, Par_3, Par_4,
     Par_5, Par_6, Par_7, Par_8, Par_9)
     values ('C', 1, 'Pine Valley', 5, 1, 9, 3, 7, 8, 2, 4, 6, 4, 4, 3, 5, 4, 3, 4, 5, 4)"
sql "insert into Team (RcdType, ID, Name, TotalPoints) values ('T', 1, 'Eagles', 10),
     ('T', 2, 'Birdies', 20)"
sql "insert into Player (RcdType, ID, Name, Address1, City, Phone, Team, Handicap, OldHcap,
     OldGross, Eagle_1, Birdie_2, Par_3, ${hist_cols%,})
     values ('P', 1, 'Adams Bob', '12 Main St', 'Springfield', '555-0101', 1, 11.2, 12, 47,
     1, 4, 9, ${hist_vals%,})"
sql "insert into Player (RcdType, ID, Name, Team, Handicap) values ('P', 2, 'Baker Carl', 2, 8)"
sql "insert into Round (RcdType, Courseid, Playerid, Teamid, Opponentid, Hole_1, Hole_2,
     Hole_3, Hole_4, Hole_5, Hole_6, Hole_7, Hole_8, Hole_9)
     values ('R', 1, 1, 1, 2, 5, 5, 4, 6, 5, 4, 6, 6, 6), ('R', 1, 2, 2, 1, 4, 4, 3, 5, 4, 3, 4, 5, 4)"
adams=$(sql "select * from Player where ID = 1")
rounds=$(sql "select * from Round order by Playerid")

# ---- Nothing to undo yet: both greyed, and the command says so.
start
wait_for "Files"
keys M-u
wait_for "Redo"
keys u                        # greyed: nothing happens
keys Escape
[ "$(sql "select count(*) from Player")" = 2 ] || fail "a greyed Undo did something"

# ---- Players: Adams Bob deleted by mistake.
keys M-f
wait_for "Exit Ludrix"
keys p
wait_for "Player List"
literal "Adams Bob"
keys Tab
wait_for "12 Main St"
keys M-d
wait_for "Do you Really Want To Delete This Player?"
keys y
wait_sql "select count(*) from Player where ID = 1" 0
keys M-x
wait_gone "Player List"
exit_ludrix

listed=$(cd "$dir" && "$LUDRIX" undo --list)
[ "$listed" = "Delete player Adams Bob" ] || fail "undo --list: '$listed'"

# ---- After a restart Undo names him and brings him back whole.
start
wait_for "Files"
keys M-u
wait_for "Undo: Delete player Adams Bob"
keys u
wait_sql "select count(*) from Player where ID = 1" 1
[ "$(sql "select * from Player where ID = 1")" = "$adams" ] \
    || fail "Adams came back otherwise: $(sql "select * from Player where ID = 1")"

# Redo deletes him again, Undo brings him back again.
keys M-u
wait_for "Redo: Delete player Adams Bob"
keys e
wait_sql "select count(*) from Player where ID = 1" 0
keys M-u
wait_for "Undo: Delete player Adams Bob"
keys u
wait_sql "select count(*) from Player where ID = 1" 1

# ---- Round Entry: the week cleared, then taken back. (F10: Alt+U would press Update.)
keys M-r
wait_for "Enter Rounds"
keys e
wait_for "Courses:"
keys M-c
wait_for "Do You Really Want To Clear This Entire Round?"
keys y
wait_sql "select count(*) from Round" 0
keys F10
keys u
wait_for "Undo: Clear the round"
keys u
wait_sql "select count(*) from Round" 2
[ "$(sql "select * from Round order by Playerid")" = "$rounds" ] || fail "the rounds came back otherwise"
keys M-x
wait_gone "Courses:"

# ---- The league is open: the command is refused and changes nothing.
out=$(cd "$dir" && "$LUDRIX" undo 2>&1) && fail "undo ran while the league was open: $out"
grep -qF "is open in another program" <<<"$out" || fail "undo while open: $out"
[ "$(sql "select count(*) from Round")" = 2 ] || fail "the refused undo changed the rounds"

# ---- A processing run ends the list.
keys M-r
wait_for "Process Rounds"
keys p
wait_for "Round Entry Double Check"   # one player a team
keys y
wait_sql "select count(*) from Round" 0
wait_gone "Round Entry Double Check"
keys M-u
wait_for "Redo"
screen | grep -qF "Undo:" && fail "a step is still offered after the run"
keys Escape
exit_ludrix

listed=$(cd "$dir" && "$LUDRIX" undo --list)
[ "$listed" = "There is nothing to undo or redo." ] || fail "undo --list after the run: '$listed'"
out=$(cd "$dir" && "$LUDRIX" undo 2>&1) && fail "undo after the run succeeded: $out"
[ "$out" = "ludrix: There is nothing to undo." ] || fail "undo after the run: '$out'"
echo "undo and redo: ok"
