#!/usr/bin/env bash
# Installs what is missing, builds, creates a demo installation in ./demo (a system database and one
# company database with a report definition and a due job, as embedded Firebird files), runs one pass of
# the report server and shows its log and the exported report.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target TalvoRBApi vhRBcore

DEMO=$PWD/demo
rm -rf "$DEMO"
mkdir -p "$DEMO/BAZA" "$DEMO/SHARED"
# The program finds its settings and log beside its own file, so it is copied with its libraries.
cp "$BUILD_DIR/bin/TalvoRBApi" "$DEMO/"
cp -L "$BUILD_DIR"/bin/*.so "$DEMO/"

# An embedded database needs no server; it is made by the user the server logs in as, so that user owns it.
# The scripts are UTF-8 text; the databases store WIN1250.
create_database() {
    local file=$1 ddl=$2
    { printf "SET NAMES UTF8;\nCREATE DATABASE '%s' USER 'SYSVHR' DEFAULT CHARACTER SET WIN1250;\n" "$file"; cat "$ddl"; } \
        | isql-fb -q -sqldialect 3 >/dev/null
}
create_database "$DEMO/BAZA/systemvh.gdb" scripts/demo/systemvh.sql
create_database "$DEMO/BAZA/FIRMA01.gdb" scripts/demo/firma.sql

# Local access: the embedded engine opens the files in BAZA; every other setting takes its default.
(umask 077 && printf '[MAIN]\r\nREMOTE=0\r\n' >"$DEMO/TalvoRBApi.set")

echo "Running TalvoRBApi in $DEMO (one pass, about 3 seconds)..."
status=0
(cd "$DEMO" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ./TalvoRBApi 2>/dev/null) || status=$?
echo "--- $DEMO/TalvoRBApi.log"
cat "$DEMO/TalvoRBApi.log"
echo "--- $DEMO/Raporty"
ls -l "$DEMO/Raporty" 2>/dev/null || echo "(no report exported)"
for report in "$DEMO"/Raporty/*.pdf; do
    [ -f "$report" ] || continue
    echo "--- text of $report"
    pdftotext -layout "$report" - 2>/dev/null || true
done
echo "--- exit code $status"
exit "$status"
