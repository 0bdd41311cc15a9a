#!/usr/bin/env bash
# A locale with a character set other than UTF-8 or ASCII is refused before the program
# takes the terminal; the C locale works.
source "$(dirname "$0")/lib.sh"

if ! command -v localedef >/dev/null; then
    echo "terminal locale: skipped (no localedef)"
    exit 0
fi
mkdir -p "$dir" "$WORK/locales"
localedef -i en_US -f ISO-8859-1 "$WORK/locales/en_US.ISO-8859-1" ||
    fail "localedef could not build en_US.ISO-8859-1"

run() {  # run ENV...: the program under those settings, its messages in $WORK/err
    $T -f /dev/null new-session -d -s e2e -x 80 -y 25 \
        "cd '$dir' && env $* TERM=xterm-256color $LUDRIX 2>'$WORK/err'; echo \"[exit \$?]\"; sleep 30"
}

run LOCPATH="$WORK/locales" LC_ALL=en_US.ISO-8859-1
wait_for "[exit 1]"
grep -qF "ludrix: the locale's character set is ISO-8859-1; this program needs UTF-8." \
    "$WORK/err" || fail "no clear message: $(cat "$WORK/err")"
screen | grep -q "Files" && fail "the program showed its screen"
[ ! -e "$dir/ludrix.mdb" ] || fail "the league was opened"
end_session

run LANG=C LC_ALL=C
wait_for "Generate Reports"
keys M-f
wait_for "Exit Ludrix"
keys x
wait_for "[exit 0]"
[ ! -s "$WORK/err" ] || fail "LC_ALL=C gave messages: $(cat "$WORK/err")"
echo "terminal locale: ok"
