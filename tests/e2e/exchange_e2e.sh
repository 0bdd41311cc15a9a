#!/usr/bin/env bash
# The league's data out and in, from the menu: a roster imported from a CSV file, the
# export written for a spreadsheet and a browser, a new season started (standings to zero,
# players and handicaps kept), and Restore Files bringing the old season back. While the
# program has the league open, the export command is refused.
source "$(dirname "$0")/lib.sh"

create_league
sql "insert into Team (RcdType, ID, Name, TotalPoints, WeekPoints) values
     ('T', 1, 'Eagles', 20.5, 6), ('T', 2, 'Birdies', 14, 2.5)"
printf '\xef\xbb\xbfName,Team,Handicap,Phone\r\n"Adams, Al",1,12.4,555-0101\r\nRen\xc3\xa9e Dupr\xc3\xa9,2,,\r\nCole,0,8,\r\n' \
    >"$dir/roster.csv"

start
wait_for "Files"

# ---- Import Players: the file's name in the input box, then one message.
import_file roster.csv
wait_for "3 players added."
keys Enter
wait_gone "3 players added."
[ "$(sql "select ID, Name, Team, Handicap, history_20 from Player order by ID")" = \
    $'1|Adams, Al|1|12.4|12.4\n2|Renée Dupré|2|-999.0|-999.0\n3|Cole|0|8.0|8.0' ] \
    || fail "players imported: $(sql "select ID, Name, Team, Handicap, history_20 from Player")"

# The command line is refused while the program holds the league.
set +e
"$LUDRIX" export --dir "$dir" >"$WORK/out" 2>"$WORK/err"
status=$?
set -e
[ "$status" = 1 ] || fail "export while the league is open: exit status $status"
grep -q "is open in another program" "$WORK/err" || fail "export while open said: $(cat "$WORK/err")"

# ---- Export (CSV, HTML): the files and the message naming them.
keys M-g
wait_for "Export (CSV, HTML)"
keys x
wait_for "Written to export/:"
screen | grep -qF "league.html" || fail "the message does not name league.html"
keys Enter
wait_gone "Written to export/:"
for f in standings.csv players.csv handicaps.csv stats.csv teams.csv courses.csv league.html; do
    [ -s "$dir/export/$f" ] || fail "export/$f was not written"
done
grep -q $'^1,"Adams, Al",,,,,,555-0101,1,12.4\r$' "$dir/export/players.csv" \
    || fail "players.csv: $(cat "$dir/export/players.csv")"
grep -q "Renée Dupré" "$dir/export/league.html" || fail "league.html lacks the accents"
grep -q "^1,Eagles,20.5,6" "$dir/export/standings.csv" || fail "standings.csv"

# ---- New Season: Yes to the first question, No to the second.
keys M-u
wait_for "New Season"
keys n
wait_for "Start a new season?"
keys y
wait_for "Also clear every player's results by par?"
keys n
wait_for "A new season has begun."
keys Enter
wait_gone "A new season has begun."
[ "$(sql "select ID, TotalPoints, WeekPoints from Team order by ID")" = $'1|0.0|0.0\n2|0.0|0.0' ] \
    || fail "standings not at zero: $(sql "select * from Team")"
[ "$(sql "select count(*) from Player where Handicap = 12.4 or Handicap = 8 or Handicap = -999")" = 3 ] \
    || fail "handicaps changed by the new season"
[ -s "$dir/1.buf" ] || fail "no backup set before the new season"

# ---- Restore Files brings the old season back.
keys M-u
wait_for "Restore Files"
keys r
wait_for "Restore Backups"
keys Down
wait_for " 1  $(date +%m-%d-%Y) "
wait_for "before New Season"
keys M-r
wait_for "Changes made since this Backup will be lost!"
keys y
wait_gone "Restore Backups"
wait_sql "select ID, TotalPoints, WeekPoints from Team order by ID" $'1|20.5|6.0\n2|14.0|2.5'
[ "$(sql "select count(*) from Player")" = 3 ] || fail "players after the restore"

keys M-f
wait_for "Exit Ludrix"
keys x
wait_for "[exit 0]"

# Once the program has ended, the commands work on the league.
"$LUDRIX" export --dir "$dir" --to "$WORK/out-folder" >/dev/null || fail "export after the end"
grep -q "^1,Eagles,20.5,6" "$WORK/out-folder/standings.csv" || fail "the restored standings exported"
echo "exchange: ok"
