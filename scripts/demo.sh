#!/usr/bin/env bash
# Installs what is missing, builds, creates a demo installation in ./demo (a system database and one
# company database with a report definition and a due job, as embedded Firebird files made by the build from
# the generated schema and scripts/demo/*.sql), starts a loopback
# SMTP server, runs one pass of the report server and shows its log, the exported report and the mail the
# server received.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
. scripts/configure.sh
# The test command's build; only the targets the demo runs.
vh_configure >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target TalvoRBApi vhRBcore vhSendEMail demo_databases

DEMO=$PWD/demo
rm -rf "$DEMO"
mkdir -p "$DEMO/BAZA" "$DEMO/SHARED" "$DEMO/mail"
# The program finds its settings and log beside its own file, so it is copied with its libraries.
cp "$BUILD_DIR/bin/TalvoRBApi" "$DEMO/"
cp -L "$BUILD_DIR"/bin/*.so "$DEMO/"
# The databases the build made from the schema generated from the table catalogue and scripts/demo/*.sql.
cp "$BUILD_DIR"/demo/BAZA/systemvh.gdb "$BUILD_DIR"/demo/BAZA/FIRMA01.gdb "$DEMO/BAZA/"

# The loopback SMTP server of the tests: it keeps every message it receives in demo/mail and stops when its
# input closes.
coproc SMTP { exec /usr/bin/python3 testing/smtp_server.py serve --out "$DEMO/mail"; }
smtp_pid=$SMTP_PID
trap 'kill "$smtp_pid" 2>/dev/null || true' EXIT
read -r ready port <&"${SMTP[0]}"
[ "$ready" = READY ] || { echo "The SMTP server did not start." >&2; exit 1; }
echo "SMTP server listening on 127.0.0.1:$port"

# Local access: the embedded engine opens the files in BAZA. The mail goes to the loopback server without a
# login; every other setting takes its default (the mail library sends).
(umask 077 && printf '[MAIN]\r\nREMOTE=0\r\nMAIL_HOST=127.0.0.1\r\nMAIL_PORT=%s\r\nMAIL_FROMADRES=serwer.raportow@example.com\r\nAUTORYZACJA_SERWERA=NIE\r\n' \
    "$port" >"$DEMO/TalvoRBApi.set")

echo "Running TalvoRBApi in $DEMO (one pass, about 3 seconds)..."
status=0
(cd "$DEMO" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ./TalvoRBApi 2>/dev/null) || status=$?
exec {SMTP[1]}>&-
wait "$smtp_pid" 2>/dev/null || true
trap - EXIT

echo "--- $DEMO/TalvoRBApi.log"
cat "$DEMO/TalvoRBApi.log"
echo "--- $DEMO/Raporty (a sent report is deleted after the send)"
ls -l "$DEMO/Raporty" 2>/dev/null || echo "(no report exported)"
echo "--- mail received by the SMTP server ($DEMO/mail)"
/usr/bin/python3 scripts/demo/show_mail.py "$DEMO/mail"
for report in "$DEMO"/Raporty/*.pdf "$DEMO"/mail/attachments/*.pdf; do
    [ -f "$report" ] || continue
    echo "--- text of $report"
    pdftotext -layout "$report" - 2>/dev/null || true
done
echo "--- exit code $status"
exit "$status"
