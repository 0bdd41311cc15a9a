# Helpers for the end-to-end tests: the real ludrix binary in a tmux terminal.
# Each test uses its own tmux server (socket), so tests can run side by side.
set -euo pipefail

LUDRIX=${LUDRIX:?the path of the ludrix binary}
# E2E_TAG (set by CTest, one per build folder) lets the socket check of a run find the
# sockets of its own tests only.
SOCK="ludrix-e2e-${E2E_TAG:-manual}-$$-${RANDOM}"
WORK=$(mktemp -d /tmp/ludrix-e2e-XXXXXX)
T="tmux -L $SOCK"
# Where tmux keeps the socket of `tmux -L`: it stays behind when the server ends.
SOCK_PATH="${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$SOCK"

cleanup() {
    $T kill-server 2>/dev/null || true
    rm -f "$SOCK_PATH"
    rm -rf "$WORK"
}
trap cleanup EXIT
# A test stopped by a signal (CTest's timeout) cleans up too.
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

fail() {
    echo "FAIL: $*" >&2
    echo "---- screen ----" >&2
    $T capture-pane -p -t e2e >&2 2>/dev/null || true
    exit 1
}

# start [args...]: starts ludrix in an 80 x 25 terminal in $WORK/league. tmux is a UTF-8
# terminal, and the program is told so whatever the locale of the test run.
start() {
    mkdir -p "$WORK/league"
    $T -f /dev/null new-session -d -s e2e -x "${COLS:-80}" -y "${ROWS:-25}" \
        "cd '$WORK/league' && LC_ALL=C.UTF-8 TERM=xterm-256color $LUDRIX $*; echo \"[exit \$?]\"; sleep 30"
}

screen() { $T capture-pane -p -t e2e; }

# wait_for TEXT [seconds]: waits until the screen shows TEXT (30 s by default: a loaded
# machine running every test side by side can be slow to start a program).
wait_for() {
    local text=$1 secs=${2:-30} i
    for ((i = 0; i < secs * 20; i++)); do
        screen | grep -qF -- "$text" && return 0
        sleep 0.05
    done
    fail "the screen never showed: $text"
}

# wait_gone TEXT [seconds]
wait_gone() {
    local text=$1 secs=${2:-30} i
    for ((i = 0; i < secs * 20; i++)); do
        screen | grep -qF -- "$text" || return 0
        sleep 0.05
    done
    fail "the screen still shows: $text"
}

# The league folder and its database, for checks with sqlite3.
dir="$WORK/league"
db="$dir/ludrix.mdb"
sql() { sqlite3 -separator '|' "$db" "$1"; }

# wait_sql QUERY EXPECTED [seconds]: waits until the query gives EXPECTED.
wait_sql() {
    local query=$1 want=$2 secs=${3:-10} i got=""
    for ((i = 0; i < secs * 20; i++)); do
        got=$(sql "$query" 2>/dev/null || true)
        [ "$got" = "$want" ] && return 0
        sleep 0.05
    done
    fail "query '$query' gave '$got', expected '$want'"
}

# add_player ID NAME TEAM HANDICAP: a player stored directly, all twenty history slots
# holding the handicap; add_round PLAYER TEAM OPPONENT SCORES...: his round on course 1.
hist_cols=$(for ((i = 1; i <= 20; i++)); do printf 'history_%d,' "$i"; done)
hist_cols=${hist_cols%,}
add_player() {
    local vals
    vals=$(for ((i = 1; i <= 20; i++)); do printf '%s,' "$4"; done)
    sql "insert into Player (RcdType, ID, Name, Team, Handicap, $hist_cols)
         values ('P', $1, '$2', $3, $4, ${vals%,})"
}
add_round() {
    local p=$1 t=$2 o=$3
    shift 3
    sql "insert into Round (RcdType, Courseid, Playerid, Teamid, Opponentid, Hole_1, Hole_2,
         Hole_3, Hole_4, Hole_5, Hole_6, Hole_7, Hole_8, Hole_9)
         values ('R', 1, $p, $t, $o, $(IFS=,; echo "$*"))"
}

# exit_program: Files, Exit Ludrix, and the program's end with status 0.
exit_program() {
    keys M-f
    wait_for "Exit Ludrix"
    keys x
    wait_for "[exit 0]"
}

# create_league: a first run creates the database, then the program is ended, so that a
# test can store its league with sqlite3 and start again.
create_league() {
    start
    wait_for "Files"
    exit_program
    end_session
}

# end_session: ends the terminal and its tmux server, and waits until the server is gone:
# a new session started while the old server is still shutting down would connect to it
# and fail with "server exited unexpectedly".
end_session() {
    $T kill-server 2>/dev/null || true
    local i
    for ((i = 0; i < 200; i++)); do
        $T list-sessions >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    fail "the tmux server did not end"
}

keys() { $T send-keys -t e2e "$@"; sleep 0.15; }

# from_menu LETTER "CAPTION:KEY" TEXT: opens the menu of Alt+LETTER, waits for an entry's
# CAPTION, presses KEY (an entry's access letter) and waits for TEXT of what it opens.
from_menu() {
    keys "M-$1"
    wait_for "${2%:*}"
    keys "${2##*:}"
    wait_for "$3"
}

# import_file NAME: Utilities, Import Players, the file's name in the input box.
import_file() {
    from_menu u "Import Players:i" "Players from which CSV file?"
    literal "$1"
    keys Enter
}
literal() { $T send-keys -t e2e -l "$1"; sleep 0.15; }
resize() { $T resize-window -t e2e -x "$1" -y "$2"; sleep 0.3; }
