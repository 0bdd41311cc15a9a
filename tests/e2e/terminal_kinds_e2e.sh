#!/usr/bin/env bash
# The program in the terminals a scorekeeper meets, 80 x 24: the console (linux, 8
# colours), a terminal without colours (vt220), GNU screen's type and xterm. In each, the
# access letters stand out, every field (the nine hole-score boxes too) shows on its
# window, disabled buttons look disabled and the terminal's cursor is hidden. A terminal
# that cannot place the cursor is refused; under the C locale only ASCII goes out; a
# window moved up to fit a short terminal goes back when it grows.
source "$(dirname "$0")/lib.sh"

create_league
sql "insert into Player (RcdType, ID, Name, Team, Handicap) values ('P', 1, 'Renée Dupré', 0, 10)"

# run_as TERM [ENV...]: the program in an 80 x 24 terminal of that type.
run_as() {
    local term=$1
    shift
    $T -f /dev/null new-session -d -s e2e -x 80 -y 24 \
        "cd '$dir' && env LC_ALL=C.UTF-8 $* TERM=$term $LUDRIX 2>'$WORK/err'; echo \"[exit \$?]\"; sleep 30"
}
cells() { $T capture-pane -p -e -t e2e | python3 "$E2E_DIR/cells.py" "$@"; }
open_players() {
    keys M-f
    wait_for "Exit Ludrix"
    keys p
    wait_for "Player List"
}
# at TEXT [OFFSET]: the cell OFFSET columns after where TEXT shows.
at() {
    local pos
    pos=$(cells find "$1")
    [ -n "$pos" ] || fail "the screen does not show: $1"
    set -- $pos "${2:-0}"
    cells at "$1" $(($2 + $3))
}
has() { grep -qw -- "$2" <<<"$1"; }
colour() { sed -E 's/.*fg=([^ ]*) bg=([^ ]*).*/\1 \2/' <<<"$1"; }
fg() { colour "$1" | cut -d' ' -f1; }
bg() { colour "$1" | cut -d' ' -f2; }

for term in linux vt220 screen xterm; do
    run_as $term
    wait_for "Generate Reports"
    [ "$($T display -p -t e2e '#{cursor_flag}')" = 0 ] || fail "$term: the cursor shows"

    # The menu bar's access letter against the rest of its caption.
    letter=$(at "Files") rest=$(at "Files" 1)
    if [ $term = vt220 ]; then
        has "$letter" bold && has "$letter" underline || fail "$term: F of Files is $letter"
    else
        [ "$(fg "$letter")" != "$(fg "$rest")" ] || fail "$term: F of Files as its caption: $letter"
        [ "$(fg "$letter")" != "$(bg "$letter")" ] || fail "$term: F of Files on its own colour"
    fi

    # The Players window: the name box and the list on the window; Update disabled, Exit
    # enabled.
    open_players
    window=$(at "Name:" -2) field=$(at "Name:" 7) list=$(at "Ren")
    for box in "$field" "$list"; do
        if [ $term = vt220 ]; then
            has "$box" underline || fail "$term: a field not underlined: $box"
        else
            [ "$(bg "$box")" != "$(bg "$window")" ] || fail "$term: a field as its window: $box"
        fi
    done
    disabled=$(at "Update" 1) enabled=$(at "Exit" 2)  # letters that are no access letter
    [ "$disabled" != "$enabled" ] || fail "$term: a disabled button as an enabled one: $disabled"
    [ $term = vt220 ] && ! has "$enabled" bold && fail "$term: Exit is not bold: $enabled"
    [ $term = vt220 ] && has "$disabled" bold && fail "$term: Update is bold: $disabled"
    keys M-x
    wait_gone "Player List"

    # Round Entry: each of the nine hole-score boxes of a side shows.
    keys M-r
    wait_for "Enter Rounds"
    keys e
    wait_for "Courses:"
    pos=$(cells find "Scores:")
    set -- $pos
    row=$1
    window=$(cells at "$row" 3)
    shown=0
    for col in 11 16 21 26; do  # holes 1 to 4 on this row, a blank between boxes
        box=$(cells at "$row" $col) gap=$(cells at "$row" $((col + 4)))
        if [ $term = vt220 ]; then
            has "$box" underline && ! has "$gap" underline && shown=$((shown + 1))
        else
            [ "$(bg "$box")" != "$(bg "$window")" ] && [ "$(bg "$gap")" = "$(bg "$window")" ] &&
                shown=$((shown + 1))
        fi
    done
    for col in 11 16 21 26 31; do  # holes 5 to 9 on the row below
        box=$(cells at $((row + 2)) $col)
        if [ $term = vt220 ]; then
            has "$box" underline && shown=$((shown + 1))
        else
            [ "$(bg "$box")" != "$(bg "$window")" ] && shown=$((shown + 1))
        fi
    done
    [ $shown = 9 ] || fail "$term: $shown of the nine hole-score boxes show"
    keys M-x
    wait_gone "Courses:"
    exit_program
    [ ! -s "$WORK/err" ] || fail "$term: messages: $(cat "$WORK/err")"
    end_session
done

# A terminal that cannot hide its cursor (vt100) shows it on the caret the program draws.
run_as vt100
wait_for "Generate Reports"
open_players
literal "Ab"
set -- $(cells find "Name: Ab")
[ "$($T display -p -t e2e '#{cursor_y} #{cursor_x}')" = "$1 $(($2 + 8))" ] ||
    fail "vt100: the cursor is not after the typed letters"
keys M-x
wait_gone "Player List"
exit_program
end_session

# No cursor addressing: dumb, and an entry of our own without cup.
mkdir -p "$WORK/terminfo"
printf 'ludrix-nocup|a terminal without cursor addressing,\n\tcols#80, lines#24, bel=^G,\n' \
    >"$WORK/nocup.src"
tic -o "$WORK/terminfo" "$WORK/nocup.src" || fail "tic could not build the entry"
for term in dumb ludrix-nocup; do
    run_as $term TERMINFO="$WORK/terminfo"
    wait_for "[exit 1]"
    grep -qF "ludrix: cannot use this terminal: the terminal type '$term' cannot place the cursor" \
        "$WORK/err" || fail "$term: $(cat "$WORK/err")"
    end_session
done

# The C locale: frames in the terminal's line-drawing set, letters outside ASCII as '?'.
run_as vt220 LC_ALL=C
wait_for "Generate Reports"
has "$(cells at 0 0)" acs || fail "the frame's corner is not a line-drawing character"
[ "$(cells at 0 0 | cut -d' ' -f1)" = "'l'" ] || fail "the frame's corner: $(cells at 0 0)"
keys M-f
wait_for "Exit Ludrix"
keys p
wait_for "Ren?e Dupr?"
$T capture-pane -p -e -t e2e | LC_ALL=C grep -q $'[\x80-\xff]' && fail "bytes outside ASCII shown"
keys M-x
wait_gone "Player List"
exit_program
end_session

# A short terminal: the report editor (24 rows from row 1) covers the main window's top
# row, and goes back below it when the terminal grows.
run_as xterm
wait_for "Generate Reports"
keys M-e
wait_for "Report Editor"
keys r
wait_for "Load"
editor_row() { set -- $(cells find " Edit "); echo "${1:-none}"; }
[ "$(editor_row)" = 0 ] || fail "the editor is at row $(editor_row) of 24"
resize 80 26
for ((i = 0; i < 100; i++)); do [ "$(editor_row)" = 1 ] && break; sleep 0.05; done
[ "$(editor_row)" = 1 ] || fail "the editor stayed at row $(editor_row) once the terminal grew"
screen | head -1 | grep -qF "Ludrix" || fail "the main window's top row is not shown again"
keys M-x
wait_gone " Edit "
exit_program
echo "terminal kinds: ok"
