#!/usr/bin/env bash
# Season History: three weeks processed, then the window from the Generate Reports menu: a
# player found by the first letters of his name, his weeks newest first, how one came about,
# History.prt, and the team view; at the smallest screen.
source "$(dirname "$0")/lib.sh"

create_league

sql "insert into Course (RcdType, ID, Name, Handicap_1, Handicap_2, Handicap_3, Handicap_4,
     Handicap_5, Handicap_6, Handicap_7, Handicap_8, Handicap_9, Par_1, Par_2, Par_3, Par_4,
     Par_5, Par_6, Par_7, Par_8, Par_9)
     values ('C', 1, 'Pine Hollow', 5, 1, 9, 3, 7, 8, 2, 4, 6, 4, 4, 3, 5, 4, 3, 4, 5, 4)"
sql "insert into Team (RcdType, ID, Name) values ('T', 1, 'Eagles'), ('T', 2, 'Birdies')"
add_player 1 "Adams, Tom" 1 12
add_player 2 "Baker, Sue" 1 14.5
add_player 3 "Clark, Joe" 2 10
add_player 4 "Davis, Ann" 2 8

# A week: Adams against Clark, Baker against Davis, Adams a stroke better each week.
for week in 1 2 3; do
    add_round 1 1 3 5 5 4 6 5 4 6 6 $((7 - week))
    add_round 3 2 1 6 6 5 6 6 5 6 6 5
    add_round 2 1 4 6 5 4 7 5 4 6 7 6
    add_round 4 2 2 5 4 3 6 5 4 4 5 4
    start
    wait_for "Files"
    keys M-r
    wait_for "Process Rounds"
    keys p
    wait_sql "select count(*) from Round" 0
    exit_program
    end_session
done
[ "$(sql "select group_concat(Week) from LedgerRun")" = "1,2,3" ] || fail "three weeks in the ledger"

ROWS=23 start
wait_for "Files"
from_menu g "Season History:i" "Grs Str Net  Result  Pts    Hcap"
# The first letters find him (Alt+N: the name box); Tab to the list, Enter to his weeks,
# newest first. The course's name is cut to its column.
keys M-n
literal "ad"
wait_gone "Clark, Joe"
keys Tab
keys Down
keys Enter
wait_for "Pine Hollo  45"
[ "$(screen | grep -c "Pine Hollo ")" = 3 ] || fail "three weeks listed"
[ "$(screen | grep -o "Pine Hollo  4[5-7]" | cut -c13- | tr '\n' ' ')" = "45 46 47 " ] \
    || fail "the newest week is not first"
# Enter on the newest week: how it came about.
keys Enter
wait_for "How this came about"
wait_for "Player:Adams, Tom"
wait_for "This Round Gross:"
screen | grep -qF "Week 3 of season 1" || fail "the week's title"
keys Escape
wait_gone "How this came about"
# History.prt.
keys M-r
wait_for "History.prt written: the season history of Adams, Tom"
grep -q "Season History of Adams, Tom" "$dir/History.prt" || fail "History.prt heading"
[ "$(grep -c "Pine Hollo " "$dir/History.prt")" = 3 ] || fail "History.prt weeks"
# The team view: the Birdies' three weeks with their place.
keys M-t
wait_for "Date        Opp  Net  vs  Match    Week    Total  Plc"
keys Tab
keys Down
keys Down
keys Enter
total=$(sql "select TotalPoints from LedgerTeam where TeamID = 2 and RunID = 3")
wait_for "$(printf '%.2f' "$total")"
keys Enter
wait_for "team 2 (Birdies)"
keys Escape
keys M-x
wait_gone "Season History"
exit_program
echo "season history: ok"
