#!/usr/bin/env bash
# The four league reports from the Generate Reports menu, on a league stored directly in
# ludrix.mdb: each file is written anew with CR LF line ends, a closing form feed, the
# title line with today's date, its heading and its lines in the right columns and order.
source "$(dirname "$0")/lib.sh"

# A first run creates the database; the league is then stored directly.
create_league

# history VALUE COUNT: the twenty history columns, COUNT slots VALUE and the rest -999.
history() {
    local i out=""
    for ((i = 1; i <= 20; i++)); do
        if ((i <= $2)); then out+="$1,"; else out+="-999,"; fi
    done
    echo "${out%,}"
}
hist_cols=$(for ((i = 1; i <= 20; i++)); do printf 'history_%d,' "$i"; done)
hist_cols=${hist_cols%,}
add_player() {  # id name phone team handicap oldgross oldhcap filled-history-slots
    sql "insert into Player (RcdType, ID, Name, Phone, Team, Handicap, OldGross, OldHcap, $hist_cols)
         values ('P', $1, '$2', '$3', $4, $5, $6, $7, $(history "$5" "$8"))"
}
sql "insert into Team (RcdType, ID, Name, Player1, Player2, TotalPoints, WeekPoints) values
     ('T', 1, 'Eagles', 1, 2, 30.5, 6.5),
     ('T', 2, 'Birdies', 3, 4, 22, 3),
     ('T', 3, 'Pars', 0, 0, 40, 0)"
add_player 1 "Adams, Tom" "555-0101" 1 12 45 10 20
add_player 2 "Baker, Sue" "555-0102" 1 14.5 50 12 3
add_player 3 "Clark, Joe" "555-0103" 2 -999 0 0 0
add_player 4 "Davis, Ann" "555-0104" 2 8 41 6 20
add_player 5 "Evans, Bo" "555-0105" 0 9.5 0 0 20

# Old report files are replaced, not appended to.
printf 'old contents\r\n' > "$dir/stats.prt"

day_before=$(date +%m-%d-%Y)
start
wait_for "Files"

# run_report LETTER FILE: chooses the entry under Generate Reports and waits for the file's
# closing form feed.
run_report() {
    local letter=$1 file=$2 i
    keys M-g
    wait_for "Last Round Stats"
    keys "$letter"
    wait_gone "Last Round Stats"
    for ((i = 0; i < 200; i++)); do
        [ -f "$dir/$file" ] && [ "$(tail -c1 "$dir/$file" | od -An -c | tr -d ' ')" = '\f' ] \
            && return 0
        sleep 0.05
    done
    fail "$file was not written with its closing form feed"
}
run_report l stats.prt
run_report p players.prt
run_report t Teams.Prt
run_report h Handicap.prt
day_after=$(date +%m-%d-%Y)

# line FILE N: line N of a report without its CR and without trailing blanks.
line() { sed -n "$2p" "$dir/$1" | tr -d '\r' | sed 's/ *$//'; }
expect() {  # file n expected
    local got
    got=$(line "$1" "$2")
    [ "$got" = "$3" ] || fail "$1 line $2: '$got', expected '$3'"
}
rtrim() { sed 's/ *$//' <<<"$1"; }
blanks() { printf '%*s' "$1" ''; }

title="$(blanks 24)Marlowby Golf League"
for f in stats.prt players.prt Teams.Prt Handicap.prt; do
    # Every line ends with CR LF; the file ends with the form feed, after a line end.
    bad=$(perl -0777 -ne 'print scalar(() = /(?<!\r)\n/g)' "$dir/$f")
    [ "$bad" = 0 ] || fail "$f has $bad lines without CR LF"
    [ "$(tail -c3 "$dir/$f" | od -An -c | tr -s ' ')" = ' \r \n \f' ] \
        || fail "$f does not end with CR LF and a form feed: $(tail -c3 "$dir/$f" | od -An -c)"
    first=$(line "$f" 1)
    [ "${first:0:44}" = "$title" ] || fail "$f title line: '$first'"
    date_in=${first: -10}
    [ "$date_in" = "$day_before" ] || [ "$date_in" = "$day_after" ] \
        || fail "$f title line does not end with today's date: '$first'"
done
grep -q "old contents" "$dir/stats.prt" && fail "stats.prt was appended to, not written anew"

# Team standings: 15 blanks before the date; the most points first; a team that did not
# play gets no lines.
expect stats.prt 1 "$title$(blanks 15)$date_in"
expect stats.prt 2 "$(blanks 23)Team Standings Report"
expect stats.prt 3 ""
expect stats.prt 4 "    Player                   GROSS       HDCP    NET     POINTS     TOTAL"
expect stats.prt 5 "    ------                   -----       ----    ---     ------     -----"
expect stats.prt 6 "$(printf ' 1. %-25s  %3d        %3d    %3d     %6.2f    %6.2f' "Adams, Tom" 45 10 35 6.5 30.5)"
expect stats.prt 7 "$(rtrim "$(printf '    %-25s  %3d        %3d    %3d' "Baker, Sue" 50 12 38)")"
expect stats.prt 8 ""
expect stats.prt 9 "$(printf ' 2. %-25s  %3d        %3d    %3d     %6.2f    %6.2f' "Clark, Joe" 0 0 0 3 22)"
expect stats.prt 10 "$(rtrim "$(printf '    %-25s  %3d        %3d    %3d' "Davis, Ann" 41 6 35)")"
expect stats.prt 11 ""
[ "$(grep -c . "$dir/stats.prt")" = 12 ] || fail "stats.prt: unexpected further lines"

# Player listing: by name, the substitute marked.
expect players.prt 1 "$title$(blanks 8)$date_in"
expect players.prt 2 "$(blanks 26)Player Listing"
expect players.prt 4 "        Player                 Phone              Team          Handicap"
listing() { printf '   %-25s   %-16s  %-11s     %7.2f' "$1" "$2" "$3" "$4"; }
expect players.prt 6 "$(listing "Adams, Tom" 555-0101 "Team # 1" 12)"
expect players.prt 7 "$(listing "Baker, Sue" 555-0102 "Team # 1" 14.5)"
expect players.prt 8 "$(listing "Clark, Joe" 555-0103 "Team # 2" -999)"
expect players.prt 9 "$(listing "Davis, Ann" 555-0104 "Team # 2" 8)"
expect players.prt 10 "$(listing "Evans, Bo" 555-0105 "Substitute" 9.5)"

# Teams report: by team and name, substitutes left out, -999 with the overflow mark.
expect Teams.Prt 1 "$title$(blanks 16)$date_in"
expect Teams.Prt 2 "                           Teams Report"
expect Teams.Prt 4 "       Team #   Player                   Phone           Handicap"
expect Teams.Prt 6 "$(printf '         %2d     %-25s%-16s  %6.2f' 1 "Adams, Tom" 555-0101 12)"
expect Teams.Prt 7 "$(printf '                %-25s%-16s  %6.2f' "Baker, Sue" 555-0102 14.5)"
expect Teams.Prt 8 ""
expect Teams.Prt 9 "$(printf '         %2d     %-25s%-16s  %%%.2f' 2 "Clark, Joe" 555-0103 -999)"
expect Teams.Prt 10 "$(printf '                %-25s%-16s  %6.2f' "Davis, Ann" 555-0104 8)"
grep -q "Evans" "$dir/Teams.Prt" && fail "a substitute is listed in the teams report"

# Handicap report: five history columns (hcapnumber 5), empty entries skipped, " None" for
# a player without a handicap.
expect Handicap.prt 1 "$title$(blanks 15)$date_in"
expect Handicap.prt 2 "                    Player Handicap Report"
hdr="Player                 $(blanks 8) HIST$(blanks 2) HIST$(blanks 2) HIST$(blanks 2) HIST$(blanks 2) HIST  HCap"
expect Handicap.prt 4 "$hdr"
# Adams: five values fill the line; the handicap goes to column 67 of the next.
at() {  # at COLUMN TEXT: appends TEXT to $row at COLUMN (from 1)
    while ((${#row} < $1 - 1)); do row+=" "; done
    row+=$2
}
row="Adams, Tom"; for c in 32 39 46 53 60; do at $c " 12"; done
expect Handicap.prt 6 "$row"
row=""; at 67 " 12"
expect Handicap.prt 7 "$row"
row="Baker, Sue"; for c in 32 39 46; do at $c " 14.5"; done; at 67 " 14.5"
expect Handicap.prt 8 "$row"
row="Clark, Joe"; at 67 " None"
expect Handicap.prt 9 "$row"

keys M-f
wait_for "Exit Ludrix"
keys x
wait_for "[exit 0]"
echo "reports: ok"
