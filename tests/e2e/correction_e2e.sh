#!/usr/bin/env bash
# A wrong card found three weeks later: Rounds, Correct a Past Week, the week's cards in
# Round Entry's form, Bo's card as he played it, the preview week by week (and
# Correction.prt), Apply; the audit agrees; Restore Files takes the correction back; and
# the same correction from the command line.
source "$(dirname "$0")/lib.sh"

create_league

# Two teams of one player each on a course of par 4 on every hole; 2 points a hole, 4 for
# the team match, the handicap the average of the newest two entries at 100 percent.
hist_cols=$(for ((i = 1; i <= 20; i++)); do printf 'history_%d,' "$i"; done)
zeros=$(for ((i = 1; i <= 20; i++)); do printf '0,'; done)
sql "update Config set HolePoints = 2, TeamPoints = 4, hcapnumber = 2, hcappercent = 100"
sql "insert into Course (RcdType, ID, Name, Handicap_1, Handicap_2, Handicap_3, Handicap_4,
     Handicap_5, Handicap_6, Handicap_7, Handicap_8, Handicap_9, Par_1, Par_2, Par_3, Par_4,
     Par_5, Par_6, Par_7, Par_8, Par_9)
     values ('C', 1, 'Fours', 1, 2, 3, 4, 5, 6, 7, 8, 9, 4, 4, 4, 4, 4, 4, 4, 4, 4)"
sql "insert into Team (RcdType, ID, Name, TotalPoints) values ('T', 1, 'Aces', 0),
     ('T', 2, 'Birdies', 0)"
sql "insert into Player (RcdType, ID, Name, Team, Handicap, ${hist_cols%,})
     values ('P', 1, 'Al', 1, 0, ${zeros%,}), ('P', 2, 'Bo', 2, 0, ${zeros%,})"
enter_week() {  # Bo's score on every hole; Al's is 4
    local b=$1
    sql "insert into Round (RcdType, Courseid, Playerid, Teamid, Opponentid, Hole_1, Hole_2,
         Hole_3, Hole_4, Hole_5, Hole_6, Hole_7, Hole_8, Hole_9)
         values ('R', 1, 1, 1, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4),
                ('R', 1, 2, 2, 1, $b, $b, $b, $b, $b, $b, $b, $b, $b)"
}

start
wait_for "Files"
# Three weeks: Bo's 45 of the first was a 36; both shot 36 since.
week=0
for bo in 5 4 4; do
    enter_week "$bo"
    week=$((week + 1))
    keys M-r
    wait_for "Process Rounds"
    keys p
    wait_for "Round Entry Double Check"  # one player a team
    keys y
    wait_sql "select count(*) from LedgerRun" "$week"
    wait_gone "Round Entry Double Check"
done
processed_teams=$(sql "select ID, TotalPoints, WeekPoints from Team order by ID")
[ "$processed_teams" = $'1|30.0|5.0\n2|30.0|15.0' ] || fail "the weeks as processed: $processed_teams"

# ---- Rounds, Correct a Past Week: the oldest week, Bo's card, Preview.
keys M-r
wait_for "Correct a Past Week..."
keys c
wait_for "Weeks, newest first:"
wait_for "Week 3 of season 1 ("
wait_for "Week 1 of season 1 ("
keys End
keys Enter
wait_for "Correct Week 1 of season 1"
wait_for "Cancel"
keys B
wait_for "Total:  45"
literal "444444444"
literal "36"
keys M-u
wait_for "Match Bo against Al updated"
keys M-p
wait_for "Bo: gross 45 -> 36, handicap 4.5 -> 0, points 0 -> 9, lost -> halved"
wait_for "Team 2 Birdies: week points 0 -> 10, total points 0 -> 10, place 2 -> 1"
wait_for "Written to Correction.prt"
grep -q "Correction of week 1 of season 1" "$dir/Correction.prt" || fail "Correction.prt heading"
grep -q "  Al: points 5 -> 9, lost -> halved" "$dir/Correction.prt" || fail "Correction.prt week 2"
[ "$(sql "select ID, TotalPoints, WeekPoints from Team order by ID")" = "$processed_teams" ] \
    || fail "the preview changed the league"
keys Escape
wait_gone "Written to Correction.prt"

# ---- Apply: No first, then Yes.
keys M-y
wait_for "Double Check"
keys n
wait_gone "Double Check"
[ "$(sql "select count(*) from LedgerSet")" = 3 ] || fail "No wrote a set"
keys M-y
wait_for "Double Check"
keys y
wait_for "corrected; Restore Files, set 4, takes it back"
wait_sql "select ID, TotalPoints, WeekPoints from Team order by ID" $'1|30.0|10.0\n2|30.0|10.0'
[ "$(sql "select Purpose from LedgerSet where Number = 4")" = "correction" ] || fail "set 4"
[ -s "$dir/4.buf" ] || fail "the set taken before the correction is not there"

# ---- Restore Files lists the set as taken before the correction and takes it back.
keys M-u
wait_for "Restore Files"
keys r
wait_for "Restore Backups"
keys Down Down Down Down
wait_for "before correcting "
keys M-r
wait_for "Changes made since this Backup will be lost!"
keys y
wait_gone "Restore Backups"
wait_sql "select ID, TotalPoints, WeekPoints from Team order by ID" "$processed_teams"
exit_program
end_session

# ---- The audit agrees; the same correction from the command line.
"$LUDRIX" history --check --dir "$dir" >"$WORK/check.txt" || fail "history --check: $(cat "$WORK/check.txt")"
header="Season,Week,Date,ID,Name,Team,OpponentID,Course,Hole1,Hole2,Hole3,Hole4,Hole5,Hole6,Hole7,Hole8,Hole9"
printf '%s\r\n1,1,,1,Al,1,2,Fours,4,4,4,4,4,4,4,4,4\r\n1,1,,2,Bo,2,1,Fours,4,4,4,4,4,4,4,4,4\r\n' \
    "$header" >"$WORK/cards.csv"
out=$("$LUDRIX" correct --week 1 --cards "$WORK/cards.csv" --dir "$dir") || fail "correct: $out"
grep -q "^Week 3 of season 1 (.*): Team 2 Birdies: week points 15 -> 10$" <<<"$out" || fail "correct's preview: $out"
[ "$(sql "select ID, TotalPoints, WeekPoints from Team order by ID")" = "$processed_teams" ] \
    || fail "the preview of the command changed the league"
"$LUDRIX" correct --week 1 --cards "$WORK/cards.csv" --apply --dir "$dir" >/dev/null || fail "correct --apply"
[ "$(sql "select ID, TotalPoints, WeekPoints from Team order by ID")" = $'1|30.0|10.0\n2|30.0|10.0' ] \
    || fail "correct --apply did not store it"
"$LUDRIX" history --check --dir "$dir" >/dev/null || fail "history --check after correct --apply"
echo "PASS"
