#!/usr/bin/env bash
# Makes the demo's databases as embedded Firebird files: <folder>/systemvh.gdb from the generated system schema
# and systemvh.sql beside this script, <folder>/FIRMA01.gdb from the generated company schema and firma.sql.
# Usage: make-databases.sh <folder> <generated schema folder (schema/ of tables/gen in the build folder)>
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 <folder> <schema folder>" >&2; exit 2; }
out=$1 schema=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)

# An embedded database needs no server; it is made by the user the report server logs in as, so that user
# owns it. The scripts are UTF-8 text; the databases store WIN1250. Writes are unforced while the schema's
# thousands of statements run (each commits), and forced again once the database is complete.
make_database() {
    local file=$1 generated=$2 own=$3 log
    rm -f "$file"
    printf "CREATE DATABASE '%s' USER 'SYSVHR' DEFAULT CHARACTER SET WIN1250;\n" "$file" | isql-fb -q -sqldialect 3
    gfix -write async "$file"
    log=$({ printf "SET NAMES UTF8;\nSET BAIL ON;\nCONNECT '%s' USER 'SYSVHR';\n" "$file"; cat "$generated" "$own"; } \
        | isql-fb -q -sqldialect 3 2>&1) || { echo "$log" >&2; rm -f "$file"; exit 1; }
    if [ -n "$log" ]; then
        echo "$log" >&2
        rm -f "$file"
        exit 1
    fi
    gfix -write sync "$file"
}
make_database "$out/systemvh.gdb.tmp" "$schema/system.sql" "$here/systemvh.sql"
make_database "$out/FIRMA01.gdb.tmp" "$schema/company.sql" "$here/firma.sql"
mv "$out/systemvh.gdb.tmp" "$out/systemvh.gdb"
mv "$out/FIRMA01.gdb.tmp" "$out/FIRMA01.gdb"
