#!/usr/bin/env bash
# A week entered through the Round Entry window (players picked by typing letters, quick
# scores, totals, the course from its box), a refused total, then Process Rounds on it.
source "$(dirname "$0")/lib.sh"

# A first run creates the database; the league is then stored directly.
create_league

hist_cols=$(for ((i = 1; i <= 20; i++)); do printf 'history_%d,' "$i"; done)
hist_cols=${hist_cols%,}
add_player() {  # id name team handicap: all twenty history slots hold the handicap
    local vals
    vals=$(for ((i = 1; i <= 20; i++)); do printf '%s,' "$4"; done)
    sql "insert into Player (RcdType, ID, Name, Team, Handicap, $hist_cols)
         values ('P', $1, '$2', $3, $4, ${vals%,})"
}
sql "insert into Course (RcdType, ID, Name, Handicap_1, Handicap_2, Handicap_3, Handicap_4,
     Handicap_5, Handicap_6, Handicap_7, Handicap_8, Handicap_9, Par_1, Par_2, Par_3, Par_4,
     Par_5, Par_6, Par_7, Par_8, Par_9)
     values ('C', 1, 'Pine Hollow', 5, 1, 9, 3, 7, 8, 2, 4, 6, 4, 4, 3, 5, 4, 3, 4, 5, 4)"
sql "insert into Team (RcdType, ID, Name, TotalPoints) values
     ('T', 1, 'Eagles', 10), ('T', 2, 'Birdies', 20)"
add_player 1 "Adams, Tom" 1 12
add_player 2 "Baker, Sue" 1 14.5
add_player 3 "Clark, Joe" 2 -999
add_player 4 "Davis, Ann" 2 8

start
wait_for "Files"
keys M-r
wait_for "Enter Rounds"
keys e
wait_for "Round Entry"
wait_for "Courses:"
for n in "Adams, Tom" "Baker, Sue" "Clark, Joe" "Davis, Ann"; do wait_for "$n"; done

# enter_side LETTER QUICKSCORE TOTAL: in the name box, one letter that leaves a single
# player takes him and moves to the quick-score box; nine digits spread over the hole
# boxes and move on to the total box.
enter_side() {
    literal "$1"
    literal "$2"
    literal "$3"
}

# Match 1: Adams (47) against Clark (51).
enter_side a 554654666 47
keys Tab                          # to the opponent's name box
enter_side c 665665665 51
keys Tab                          # to the course box
keys Down                         # the only course
wait_for "Pine Hollow"
keys M-a
wait_sql "select count(*) from Round" 2
want=$'R|1|1|1|3|5|5|4|6|5|4|6|6|6\nR|1|3|2|1|6|6|5|6|6|5|6|6|5'
got=$(sql "select * from Round order by Playerid")
[ "$got" = "$want" ] || fail "match 1 records: '$got', expected '$want'"

# Match 2: Baker against Davis; the course stays chosen. A wrong total for Baker (49 for
# holes adding up to 50) is refused and nothing is stored; corrected, the match goes in.
enter_side b 654754676 49
keys Tab
enter_side d 543654454 40
keys M-a
wait_for "Total 1 Doesn't Match Scores. (Score 1 = 50)"
keys Enter
wait_gone "Doesn't Match"
[ "$(sql "select count(*) from Round")" = 2 ] || fail "a refused match was stored"
# The focus is on player 1's total box: correct it and add again.
keys End BSpace BSpace
literal 50
keys M-a
wait_sql "select count(*) from Round" 4
want=$'R|1|2|1|4|6|5|4|7|5|4|6|7|6\nR|1|4|2|2|5|4|3|6|5|4|4|5|4'
got=$(sql "select * from Round where Playerid in (2, 4) order by Playerid")
[ "$got" = "$want" ] || fail "match 2 records: '$got', expected '$want'"

# Old mode lists the players with a stored match; choosing Adams recalls the whole match:
# both totals and his opponent.
keys M-o
literal a
wait_for " LxScore:"
for ((i = 0; i < 100; i++)); do
    screen | grep -F "Total:" | grep -qE "Total: +47 .*Total: +51" && break
    sleep 0.05
done
screen | grep -F "Total:" | grep -qE "Total: +47 .*Total: +51" || fail "match 1 not recalled"
# (The name boxes may show only the end of the 30-character names, so "Joe" is looked for.)
screen | grep -F "Player:" | grep -qE "Oppos: .*Joe" || fail "opponent not recalled"
keys M-n

keys M-x
wait_gone "Courses:"

# Process the week: both teams have two players, so no double check is asked.
keys M-r
wait_for "Process Rounds"
keys p
wait_sql "select count(*) from Round" 0
screen | grep -qF "Double Check" && fail "a double check for a complete week"
[ -s "$dir/Round.Prt" ] && [ -s "$dir/HandCalc.Prt" ] && [ -s "$dir/1.buf" ] \
    || fail "the reports or the backup set are missing"
[ "$(sql "select Handicap, history_1 from Player where ID = 1")" = "11.36|8.8" ] \
    || fail "Adams after processing: $(sql "select Handicap, history_1 from Player where ID = 1")"
[ "$(sql "select Handicap from Player where ID = 3")" = "12.0" ] || fail "Clark after processing"
want_teams=$'1|30.0|20.0\n2|40.0|20.0'
got_teams=$(sql "select ID, TotalPoints, WeekPoints from Team order by ID")
[ "$got_teams" = "$want_teams" ] || fail "team points: '$got_teams', expected '$want_teams'"

keys M-f
wait_for "Exit Ludrix"
keys x
wait_for "[exit 0]"
echo "round entry: ok"
