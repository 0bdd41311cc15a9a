#!/usr/bin/env bash
# A league file as the program wrote it before the types and ranges of its fields were in
# its schema, edited with sqlite3 as such a file allowed: the first command saves it in a
# backup set and brings it up to date with its records intact; from then on sqlite3 cannot
# store a value of the wrong type or size in it. `ludrix check` says "ok", and finds pages
# overwritten from outside. The program then starts on it as usual.
source "$(dirname "$0")/lib.sh"

mkdir -p "$dir"
{ echo "PRAGMA application_id=1279545944;"; cat "$E2E_DIR/../data/league/older_schema.sql"; } \
    | sqlite3 "$db"
sql "insert into Team (RcdType, ID, Name, TotalPoints) values ('T', 1, 'Eagles', 20.5);
     insert into Player (RcdType, ID, Name, Team, Handicap, OldHcap) values
         ('P', 1, 'José Niño', 1, 12.5, 70000), ('P', 2, 'Ann Able', 1, 8, 3)"

"$LUDRIX" export --dir "$dir" >"$WORK/out" 2>"$WORK/err" || fail "export: $(cat "$WORK/err")"
grep -q "Player 1: the field OldHcap holds 70000, which does not fit it" "$WORK/err" \
    || fail "export said: $(cat "$WORK/err")"
[ -s "$dir/1.buf" ] || fail "no backup set was written before the upgrade"
sql "select sql from sqlite_master where name = 'Player'" | grep -q ') STRICT$' \
    || fail "Player is not of the current form: $(sql "select sql from sqlite_master")"
[ "$(sql "select ID, Name, Team, Handicap, OldHcap from Player order by ID")" = \
    $'1|José Niño|1|12.5|32767\n2|Ann Able|1|8.0|3' ] \
    || fail "players after the upgrade: $(sql "select * from Player")"

# sqlite3 itself now refuses what does not fit.
for edit in "update Player set Team = 'Eagles'" "update Player set Team = 70000" \
            "update Team set TotalPoints = 'many'" "update Player set State = 'Ohio'"; do
    if sqlite3 "$db" "$edit" 2>"$WORK/refused"; then fail "sqlite3 stored: $edit"; fi
    grep -qE "cannot store|CHECK constraint failed" "$WORK/refused" \
        || fail "$edit: $(cat "$WORK/refused")"
done
[ "$(sql "select Team, State from Player where ID = 1")" = "1|" ] || fail "a refused edit changed the record"

[ "$("$LUDRIX" check --dir "$dir")" = "ok" ] || fail "check of the upgraded league"

create_league  # the program started and ended on it: it opens as any league does
[ ! -e "$dir/2.buf" ] || fail "a second start made another backup set"

# Pages overwritten from outside: check names the damage and leaves the file as it is.
cp "$db" "$WORK/sound.mdb"
dd if=/dev/urandom of="$db" bs=4096 seek=2 count=1 conv=notrunc status=none
cp "$db" "$WORK/damaged.mdb"
set +e
"$LUDRIX" check --dir "$dir" >"$WORK/out" 2>"$WORK/err"
status=$?
set -e
[ "$status" = 1 ] || fail "check of a damaged file: exit status $status"
grep -q "ludrix: The league file ludrix.mdb is damaged" "$WORK/err" || fail "check said: $(cat "$WORK/err")"
cmp -s "$db" "$WORK/damaged.mdb" || fail "check changed the damaged file"
echo "PASS"
