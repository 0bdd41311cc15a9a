#!/usr/bin/env bash
# Printing from the report editor through a real print spooler: a private cupsd (its own
# configuration, spool, logs and a domain socket in a temporary folder; no network port)
# with a queue that writes each job as a PDF file. A two-page report, which ends with its
# form feed, must come out as exactly two pages, titled with the file's name. A job sent
# to a stopped queue is queued and said so; with the spooler stopped, the error box says
# that no print server runs; Esc ends a printer command that keeps the program waiting.
source "$(dirname "$0")/lib.sh"

for tool in /usr/sbin/cupsd lpadmin lp lpstat pdfinfo; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (cups, cups-client, poppler-utils)"
        exit 0
    fi
done

# The spooler's filters run as its own user, which must reach the spool below $WORK.
chmod 755 "$WORK"
C="$WORK/cups"
mkdir -p "$C/etc" "$C/spool/tmp" "$C/cache" "$C/state" "$C/log" "$C/out" "$C/run"
chmod 777 "$C/out" "$C/spool/tmp"
chgrp lp "$C/spool" 2>/dev/null && chmod 0710 "$C/spool"
SOCKET="$C/run/cups.sock"

cat >"$C/etc/cupsd.conf" <<EOF
Listen $SOCKET
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$C/etc/cups-files.conf" <<EOF
ServerRoot $C/etc
RequestRoot $C/spool
TempDir $C/spool/tmp
CacheDir $C/cache
StateDir $C/state
ErrorLog $C/log/error_log
AccessLog $C/log/access_log
PageLog $C/log/page_log
Printcap $C/run/printcap
FileDevice Yes
EOF
# A printer that takes PDF as it is: the job's text becomes PDF (texttopdf) and is written
# to the device file unchanged. Letter paper at 6 lines per inch holds about 60 lines, so
# the report's short pages are broken only by its own form feeds.
cat >"$C/pdf.ppd" <<'EOF'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "LUDRIXPDF.PPD"
*Manufacturer: "Test"
*Product: "(Test PDF)"
*ModelName: "Test PDF file"
*ShortNickName: "Test PDF file"
*NickName: "Test PDF file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/Letter: "18 36 594 756"
*DefaultPaperDimension: Letter
*PaperDimension Letter/Letter: "612 792"
EOF

CUPSD_PID=""
stop_cupsd() {
    if [ -n "$CUPSD_PID" ]; then
        kill "$CUPSD_PID" 2>/dev/null || true
        for ((i = 0; i < 100; i++)); do
            kill -0 "$CUPSD_PID" 2>/dev/null || break
            sleep 0.05
        done
        kill -9 "$CUPSD_PID" 2>/dev/null || true
        CUPSD_PID=""
    fi
}
trap 'stop_cupsd; cleanup' EXIT
# A test stopped from outside (a time-out) cleans up too.
trap 'exit 1' INT TERM HUP

/usr/sbin/cupsd -f -c "$C/etc/cupsd.conf" -s "$C/etc/cups-files.conf" >"$C/log/stdout" 2>&1 &
CUPSD_PID=$!
for ((i = 0; i < 200; i++)); do
    [ -S "$SOCKET" ] && break
    if ! kill -0 "$CUPSD_PID" 2>/dev/null; then
        CUPSD_PID=""
        echo "SKIP: cupsd could not be started here:"
        cat "$C/log/stdout" "$C/log/error_log" 2>/dev/null | tail -5
        exit 0
    fi
    sleep 0.05
done
[ -S "$SOCKET" ] || fail "cupsd never opened its socket"

# lp, lpadmin and lpstat (also the one the program runs) talk to this spooler only.
# Nothing of the machine's own client settings (lpoptions, client.conf) counts either.
export CUPS_SERVER="$SOCKET" CUPS_SERVERROOT="$C/etc" HOME="$WORK"
unset LUDRIX_PRINTER PRINTER LPDEST
lpadmin -p ludrixpdf -E -v "file://$C/out/job.pdf" -P "$C/pdf.ppd" 2>/dev/null ||
    fail "lpadmin could not add the queue: $(tail -3 "$C/log/error_log")"
lpadmin -d ludrixpdf

# open_report: the program started, Teams.Prt loaded into the report editor.
open_report() {
    start
    wait_for "Files"
    keys M-e
    wait_for "Report Editor"
    keys r
    wait_for "Teams.Prt"
    keys Tab Tab
    literal "Teams.Prt"
    keys M-l
    wait_for "Team Standings (2)"
}

# A report as the program writes them: CR LF lines, a form feed before page 2, and a
# closing form feed.
mkdir -p "$dir"
printf 'Team Standings\r\n\r\n  1 Eagles   30.5\r\n\fTeam Standings (2)\r\n  2 Birdies  22\r\n\f' \
    >"$dir/Teams.Prt"

open_report
keys M-p

# The job completes and its PDF is written.
for ((i = 0; i < 300; i++)); do
    pdfinfo "$C/out/job.pdf" >/dev/null 2>&1 && lpstat -W completed -o 2>/dev/null | grep -q ludrixpdf &&
        break
    sleep 0.05
done
info=$(pdfinfo "$C/out/job.pdf" 2>&1) || fail "no PDF was printed: $info; $(tail -5 "$C/log/error_log")"
pages=$(sed -n 's/^Pages: *//p' <<<"$info")
[ "$pages" = 2 ] || fail "the PDF has $pages pages, expected 2 (no blank sheet after the form feed)"
title=$(sed -n 's/^Title: *//p' <<<"$info")
[ "$title" = "Teams.Prt" ] || fail "the job's title is '$title', expected Teams.Prt"
screen | grep -qF "Printer Error" && fail "printing reported an error"

# A stopped queue takes the job and holds it: the program says so once it is queued.
cupsdisable -r "Paper jam" ludrixpdf
keys M-p
wait_for "Queued on ludrixpdf, which is stopped: Paper jam"
lpstat -o ludrixpdf | grep -q ludrixpdf || fail "the job is not held on the stopped queue"
keys Enter
wait_gone "Queued on"
cancel -a ludrixpdf
cupsenable ludrixpdf

# With the spooler gone, the box says so rather than lp's own text about destinations.
stop_cupsd
keys M-p
wait_for "Printer Error" 40
wait_for "No print server (CUPS) is running"
keys c
wait_gone "Printer Error"

keys M-x
wait_gone "Team Standings"
exit_program
end_session

# A printer command that keeps the program waiting, with a child of its own: Esc ends both.
printf 'sleep 300 &\necho $! > "%s/slow.pid"\nwait\n' "$WORK" >"$WORK/slow.sh"
export LUDRIX_PRINTER="sh $WORK/slow.sh"
open_report
keys M-p
wait_for "Esc cancels"
for ((i = 0; i < 100; i++)); do [ -s "$WORK/slow.pid" ] && break; sleep 0.05; done
child=$(cat "$WORK/slow.pid")
keys Escape
wait_for "Printing cancelled"
for ((i = 0; i < 100; i++)); do kill -0 "$child" 2>/dev/null || break; sleep 0.05; done
kill -0 "$child" 2>/dev/null && fail "the printer command's child $child is still running"
keys Enter
wait_gone "Printing cancelled"
keys M-x
wait_gone "Team Standings"
exit_program
echo "print_cups_e2e: ok"
