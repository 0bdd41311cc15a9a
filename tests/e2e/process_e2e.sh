#!/usr/bin/env bash
# Process Rounds on a week stored directly in ludrix.mdb (two matches, a third team without
# players, so the double check is asked), then Restore Files brings the league back as it
# was before the run.
source "$(dirname "$0")/lib.sh"

# A first run creates the database; the league is then stored directly.
create_league

sql "insert into Course (RcdType, ID, Name, Handicap_1, Handicap_2, Handicap_3, Handicap_4,
     Handicap_5, Handicap_6, Handicap_7, Handicap_8, Handicap_9, Par_1, Par_2, Par_3, Par_4,
     Par_5, Par_6, Par_7, Par_8, Par_9)
     values ('C', 1, 'Pine Hollow', 5, 1, 9, 3, 7, 8, 2, 4, 6, 4, 4, 3, 5, 4, 3, 4, 5, 4)"
sql "insert into Team (RcdType, ID, Name, TotalPoints) values
     ('T', 1, 'Eagles', 10), ('T', 2, 'Birdies', 20), ('T', 3, 'Pars', 5)"
add_player 1 "Adams, Tom" 1 12
add_player 2 "Baker, Sue" 1 14.5
add_player 3 "Clark, Joe" 2 -999
add_player 4 "Davis, Ann" 2 8
add_round 1 1 3 5 5 4 6 5 4 6 6 6   # 47 on par 36
add_round 3 2 1 6 6 5 6 6 5 6 6 5   # 51, a new golfer
add_round 2 1 4 6 5 4 7 5 4 6 7 6   # 50
add_round 4 2 2 5 4 3 6 5 4 4 5 4   # 40
before_players=$(sql "select ID, Handicap, history_1 from Player order by ID")
before_rounds=$(sql "select * from Round order by Playerid")
before_teams=$(sql "select ID, TotalPoints from Team order by ID")

start
wait_for "Files"
# Team 3 has nobody playing: the double check lists it. No stops the run: no backup set,
# no reports, the round records stay.
keys M-r
wait_for "Process Rounds"
keys p
wait_for "Round Entry Double Check"
keys n
wait_for "Round Not Processed"
keys Enter
wait_gone "Round Not Processed"
[ "$(sql "select * from Round order by Playerid")" = "$before_rounds" ] || fail "No changed the rounds"
for f in Round.Prt HandCalc.Prt 1.buf; do
    [ -e "$dir/$f" ] && fail "$f written although the run was not confirmed"
done
[ "$(sql "select ID, TotalPoints from Team order by ID")" = "$before_teams" ] || fail "No changed points"

# Again, and Yes goes on.
keys M-r
wait_for "Process Rounds"
keys p
wait_for "Round Entry Double Check"
screen | grep -qF "0 Players on Team 3 Playing This Round." || fail "the double check text"
keys y
wait_sql "select count(*) from Round" 0
wait_gone "Round Entry Double Check"

for f in Round.Prt HandCalc.Prt 1.buf; do
    [ -s "$dir/$f" ] || fail "$f was not written"
done
grep -q "Round Process Report" "$dir/Round.Prt" || fail "Round.Prt heading"
grep -q "Handicap Calculations" "$dir/HandCalc.Prt" || fail "HandCalc.Prt heading"
grep -q "^Adams, Tom Handicap this Round: 12" "$dir/Round.Prt" || fail "Round.Prt: Adams' strokes"
grep -q "New Handicap Calculation: 56.8  /  5  =  11.36" "$dir/HandCalc.Prt" \
    || fail "HandCalc.Prt: Adams' new handicap"

# 47 on par 36 with handicap 12 (80 percent, five entries): 11.36; the new golfer's 51
# gives 12; the others' handicaps change too.
[ "$(sql "select Handicap, history_1, OldHcap, OldGross from Player where ID = 1")" = \
    "11.36|8.8|12|47.0" ] || fail "Adams after processing: $(sql "select * from Player where ID = 1")"
[ "$(sql "select Handicap, history_1, history_2 from Player where ID = 3")" = "12.0|12.0|-999.0" ] \
    || fail "Clark after processing: $(sql "select Handicap, history_1, history_2 from Player where ID = 3")"
after_players=$(sql "select ID, Handicap, history_1 from Player order by ID")
while IFS='|' read -r id hcap h1; do
    grep -qxF "$id|$hcap|$h1" <<<"$before_players" && fail "player $id unchanged by processing"
done <<<"$after_players"
# The teams got their week: both players posted, points moved.
[ "$(sql "select count(*) from Team where Player1 > 0 and Player2 > 0")" = 2 ] \
    || fail "teams' players not posted: $(sql "select * from Team")"
# Hole points (2 a hole, 1 each when halved): Adams 13 : 5 Clark, Baker 5 : 13 Davis (with 6
# strokes); the team nets 35 + 36 and 39 + 32 are both 71, a halved match worth 2 each.
want_teams=$'1|30.0|20.0|71\n2|40.0|20.0|71\n3|5.0|0.0|0'
got_teams=$(sql "select ID, TotalPoints, WeekPoints, Net from Team order by ID")
[ "$got_teams" = "$want_teams" ] || fail "team points: '$got_teams', expected '$want_teams'"
grep -q "^Team: 1  Net: 71   Team: 2  Net: 71 Team: 1  Points: 2" "$dir/Round.Prt" \
    || fail "Round.Prt: team 1 line"
# The season's ledger holds the run: week 1 of season 1, its four rounds and two matches.
[ "$(sql "select Season, Week, (select count(*) from LedgerRound), (select count(*) from LedgerMatch) from LedgerRun")" = "1|1|4|2" ] \
    || fail "the run is not in the ledger: $(sql "select * from LedgerRun")"

# ---- Restore Files: the one set there is, Yes to the warning.
keys M-u
wait_for "Restore Files"
keys r
wait_for "Restore Backups"
keys Down
wait_for " 1  $(date +%m-%d-%Y) "
wait_for "before the run of $(date +%m-%d-%Y)"
keys M-r
wait_for "Changes made since this Backup will be lost!"
keys y
wait_gone "Restore Backups"
wait_sql "select count(*) from Round" 4
[ "$(sql "select * from Round order by Playerid")" = "$before_rounds" ] || fail "round records restored"
[ "$(sql "select ID, Handicap, history_1 from Player order by ID")" = "$before_players" ] \
    || fail "players not restored: $(sql "select ID, Handicap, history_1 from Player order by ID")"
[ "$(sql "select ID, TotalPoints from Team order by ID")" = "$before_teams" ] || fail "teams restored"
[ "$(sql "select Title from Config")" = "Marlowby Golf League" ] || fail "config restored"
[ "$(sql "select count(*) from LedgerRun")" = 0 ] || fail "the restored run is still in the ledger"

keys M-f
wait_for "Exit Ludrix"
keys x
wait_for "[exit 0]"
echo "process and restore: ok"
