#!/usr/bin/env bash
# Round entry beyond the plain match: a quick score with a blank for a hole of 10, a
# substitute who is given a team in the substitute window, a player without an opponent,
# deleting a match in Old mode, and Clear answered No and then Yes.
source "$(dirname "$0")/lib.sh"

# A first run creates the database; the league is then stored directly.
create_league

sql "insert into Course (RcdType, ID, Name, Handicap_1, Handicap_2, Handicap_3, Handicap_4,
     Handicap_5, Handicap_6, Handicap_7, Handicap_8, Handicap_9, Par_1, Par_2, Par_3, Par_4,
     Par_5, Par_6, Par_7, Par_8, Par_9)
     values ('C', 1, 'Pine Hollow', 5, 1, 9, 3, 7, 8, 2, 4, 6, 4, 4, 3, 5, 4, 3, 4, 5, 4)"
sql "insert into Team (RcdType, ID, Name) values ('T', 1, 'Eagles'), ('T', 2, 'Birdies')"
sql "insert into Player (RcdType, ID, Name, Team, Handicap) values
     ('P', 1, 'Adams, Tom', 1, 12), ('P', 3, 'Clark, Joe', 2, 9), ('P', 5, 'Evans, Bo', 0, 10)"

start
wait_for "Files"
keys M-r
wait_for "Enter Rounds"
keys e
wait_for "Courses:"
wait_for "Evans, Bo"

# Evans, a substitute: the quick score has a blank for hole 6, where the cursor lands;
# 10 goes into that box and Tab leads over holes 7 to 9 to the total.
literal e
literal "45346 543"
literal 10
keys Tab Tab Tab Tab
literal 44
keys Tab
literal c
literal 555555555
literal 45
keys Tab Down
wait_for "Pine Hollow"
keys M-a
# Evans has no team: the substitute window asks for one; the first team, Eagles, is taken.
wait_for "Sub Team Entry"
keys Down Enter
wait_gone "Sub Team Entry"
wait_sql "select count(*) from Round" 2
want=$'R|1|3|2|5|5|5|5|5|5|5|5|5|5\nR|1|5|1|3|4|5|3|4|6|10|5|4|3'
got=$(sql "select * from Round order by Playerid")
[ "$got" = "$want" ] || fail "substitute match: '$got', expected '$want'"
[ "$(sql "select Team from Player where ID = 5")" = 0 ] || fail "the substitute's own team changed"

# Adams without an opponent: one record with Opponentid 0 after Yes.
literal a
literal 444444444
literal 36
keys M-a
wait_for "This Player Didn't Play AnyOne?"
keys y
wait_sql "select count(*) from Round" 3
[ "$(sql "select * from Round where Playerid = 1")" = "R|1|1|1|0|4|4|4|4|4|4|4|4|4" ] \
    || fail "match without opponent: $(sql "select * from Round where Playerid = 1")"

# Old mode: Evans's match is recalled, then deleted with both its records.
keys M-o
literal e
for ((i = 0; i < 100; i++)); do
    screen | grep -F "Total:" | grep -qE "Total: +44 .*Total: +45" && break
    sleep 0.05
done
screen | grep -F "Total:" | grep -qE "Total: +44 .*Total: +45" || fail "Evans's match not recalled"
keys M-d
wait_for "Do you Really Want To Delete This Match?"
keys y
wait_sql "select Playerid from Round" 1

# Clear: No keeps the round, Yes empties it.
keys M-c
wait_for "Do You Really Want To Clear This Entire Round?"
keys n
wait_gone "Clear This Entire Round"
[ "$(sql "select count(*) from Round")" = 1 ] || fail "Clear answered No removed records"
keys M-c
wait_for "Do You Really Want To Clear This Entire Round?"
keys y
wait_sql "select count(*) from Round" 0

keys M-x
wait_gone "Courses:"
keys M-f
wait_for "Exit Ludrix"
keys x
wait_for "[exit 0]"
echo "round entry, more: ok"
