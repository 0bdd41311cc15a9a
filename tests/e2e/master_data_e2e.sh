#!/usr/bin/env bash
# Master data through the windows: a course with nine pars and hole handicaps, two teams
# and four players (an established handicap, a handicap based on five rounds, a new golfer
# without a handicap, and one more), then the records as stored in ludrix.mdb.
source "$(dirname "$0")/lib.sh"

# clear_box: empties the focused text box.
clear_box() { keys Home S-End BSpace; }

start
wait_for "Files"

# ---- Courses: one course, pars and hole handicaps typed box by box.
keys M-f
wait_for "Exit Ludrix"
keys c
wait_for "Course Name:"
literal "Pine Hollow"
keys Tab
pars=(4 4 3 5 4 3 4 5 4)
hcaps=(5 1 9 3 7 8 2 4 6)
for p in "${pars[@]}"; do literal "$p"; keys Tab; done
for h in "${hcaps[@]}"; do literal "$h"; keys Tab; done
keys M-a
wait_sql "select count(*) from Course" 1
# Chosen again from the list, the course shows its values; hole 1 becomes a par 5 and
# Alt+U presses Update (not the Utilities menu).
keys BTab                     # from Par 1 back to the name box, which empties the form
keys Down
keys Tab
wait_for "Hcap:   5    1    9    3    7    8    2    4    6"
literal 5
keys M-u
wait_sql "select Par_1 from Course" 5
screen | grep -qF "Display Memory" && fail "Alt+U opened the Utilities menu"
pars[0]=5
keys M-x
wait_gone "Course Name:"

# ---- Teams: 1 "Eagles" with an empty points box, 2 "Birdies" with 12.5 points.
from_menu f "Exit Ludrix:t" "Points:"
literal 1
keys Tab
literal "Eagles"
keys M-a
wait_sql "select count(*) from Team" 1
# The focus is back in the team box, which still holds 1.
clear_box
literal 2
keys Tab
literal "Birdies"
keys Tab
literal "12.5"
keys M-a
wait_sql "select count(*) from Team" 2
wait_for "Birdies"
keys M-x
wait_gone "Points:"

# ---- Players.
keys M-f
wait_for "Exit Ludrix"
keys p
wait_for "Player List"

# add_player NAME HANDICAP TEAM [address1 city state zip phone]: types a new player into the
# empty form (focus in the name box) and presses Add; the caller answers the questions.
add_player() {
    local name=$1 hcap=$2 team=$3
    literal "$name"
    keys Tab                  # not found: Add enabled, focus to Address 1
    if [ $# -gt 3 ]; then
        literal "$4"
        keys Tab Tab          # Address 2 left empty
        literal "$5"; keys Tab
        literal "$6"; keys Tab
        literal "$7"; keys Tab
        literal "$8"; keys Tab
    else
        keys Tab Tab Tab Tab Tab Tab
    fi
    [ -n "$hcap" ] && literal "$hcap"
    keys Tab
    literal "$team"
    keys M-a
}

# back_to_name: after Add the focus is in Address 1; the name box before it clears the form.
back_to_name() {
    keys BTab
    wait_gone "Established Handicap" 2
}

# 1: an established handicap of 12.
add_player "Adams, Tom" 12 1 "12 Elm St" "Springfield" "IL" "62701" "555-0101"
wait_for "Is this Player's handicap Established?"
keys y
wait_sql "select count(*) from Player" 1
back_to_name

# 2: 14.5, not established, based on 5 rounds; 21 is not accepted and asked again.
add_player "Baker, Sue" 14.5 1
wait_for "Is this Player's handicap Established?"
keys n
wait_for "Number of Rounds Handicap Is Based On (0 - 20)"
literal 21
keys Enter
wait_for "Number of Rounds Handicap Is Based On (0 - 20)"
sleep 0.3
[ "$(sql "select count(*) from Player")" = 1 ] || fail "a player was stored after the answer 21"
literal 5
keys Enter
wait_sql "select count(*) from Player" 2
wait_gone "Number of Rounds"
back_to_name

# 3: a new golfer: the empty handicap box asks nothing.
add_player "Clark, Joe" "" 2
wait_sql "select count(*) from Player" 3
screen | grep -qF "Established" && fail "asked about an empty handicap"
back_to_name

# 4: 8, established (Enter takes the default button, Yes).
add_player "Davis, Ann" 8 2 "4 Oak Ave" "Shelbyville" "IL" "62565" "555-0144"
wait_for "Is this Player's handicap Established?"
keys Enter
wait_sql "select count(*) from Player" 4
back_to_name

# The list shows all four players once the name box is empty again.
for n in "Adams, Tom" "Baker, Sue" "Clark, Joe" "Davis, Ann"; do wait_for "$n"; done
keys M-x
wait_gone "Player List"

# ---- The stored records.
want_course="C|1|Pine Hollow|$(IFS='|'; echo "${hcaps[*]}")|$(IFS='|'; echo "${pars[*]}")"
got_course=$(sql "select RcdType, ID, rtrim(Name),
    Handicap_1, Handicap_2, Handicap_3, Handicap_4, Handicap_5, Handicap_6, Handicap_7,
    Handicap_8, Handicap_9, Par_1, Par_2, Par_3, Par_4, Par_5, Par_6, Par_7, Par_8, Par_9
    from Course")
[ "$got_course" = "$want_course" ] || fail "course record: '$got_course', expected '$want_course'"

want_teams=$'T|1|Eagles|0|0|0|0|0.0|0.0\nT|2|Birdies|0|0|0|0|12.5|0.0'
got_teams=$(sql "select RcdType, ID, rtrim(Name), Player1, Player2, Opponent, Net,
    TotalPoints, WeekPoints from Team order by ID")
[ "$got_teams" = "$want_teams" ] || fail "team records: '$got_teams', expected '$want_teams'"

# Name, team, handicap, the address fields, the zeroed counters, and the history slots
# written as "value x count" runs.
player_row() {
    sql "select RcdType, ID, rtrim(Name), Team, Handicap, rtrim(Address1), rtrim(Address2),
        rtrim(City), rtrim(State), rtrim(ZipCode), rtrim(Phone), OldHcap, OldGross,
        Eagle_1 + Eagle_2 + Eagle_3 + Birdie_1 + Birdie_2 + Birdie_3 + Par_1 + Par_2 + Par_3
        + Bogie_1 + Bogie_2 + Bogie_3 + DblBogie_1 + DblBogie_2 + DblBogie_3
        + Other_1 + Other_2 + Other_3
        from Player where ID = $1"
}
history_row() {
    sql "select history_1, history_2, history_3, history_4, history_5, history_6, history_7,
        history_8, history_9, history_10, history_11, history_12, history_13, history_14,
        history_15, history_16, history_17, history_18, history_19, history_20
        from Player where ID = $1" | tr '|' '\n' | uniq -c | awk '{printf "%s%sx%s", sep, $2, $1; sep=" "}'
}
check_player() {
    local id=$1 want_row=$2 want_hist=$3 got
    got=$(player_row "$id")
    [ "$got" = "$want_row" ] || fail "player $id: '$got', expected '$want_row'"
    got=$(history_row "$id")
    [ "$got" = "$want_hist" ] || fail "player $id history: '$got', expected '$want_hist'"
}
[ "$(sql "select count(*) from Player")" = 4 ] || fail "four players expected"
check_player 1 "P|1|Adams, Tom|1|12.0|12 Elm St||Springfield|IL|62701|555-0101|0|0.0|0" "12.0x20"
check_player 2 "P|2|Baker, Sue|1|14.5|||||||0|0.0|0" "14.5x5 -999.0x15"
check_player 3 "P|3|Clark, Joe|2|-999.0|||||||0|0.0|0" "-999.0x20"
check_player 4 "P|4|Davis, Ann|2|8.0|4 Oak Ave||Shelbyville|IL|62565|555-0144|0|0.0|0" "8.0x20"

keys M-f
wait_for "Exit Ludrix"
keys x
wait_for "[exit 0]"
echo "master data: ok"
