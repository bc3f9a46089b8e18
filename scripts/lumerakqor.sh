#!/usr/bin/env bash
# Builds the framework's program LumerakQOR and starts it on the demo installation in ./demo: the program and
# its libraries are put there, the demo's databases (made by the build, as for scripts/demo.sh) when demo/BAZA
# has none yet, and baza.set (embedded access, the shared folder demo/SHARED) when missing. Arguments go to the
# program.
#
#   scripts/lumerakqor.sh [arguments]                      on the display
#   scripts/lumerakqor.sh --offscreen <folder> [arguments] without a display: the windows are answered, the
#                                                          list of dated parameters is opened, the main
#                                                          window's picture is written to
#                                                          <folder>/main-window.png and the program closes
#   scripts/lumerakqor.sh --instalacja <folder>            builds nothing and starts nothing: puts the program
#                                                          of the build folder ($BUILD_DIR, else build) into
#                                                          <folder> as into ./demo
#
# Offscreen, the password of the account ADMIN is taken from VH_LOGIN_PASSWORD, else from demo/haslo-admin
# (readable by its owner only), which the first offscreen start fills with a random password when the
# program has not yet asked for one. A window the answers do not cover, a failed login among them, ends the
# run at once (exit code 3) with the window's texts.
set -euo pipefail
cd "$(dirname "$0")/.."

# The installation in a folder: the program with its libraries, the demo's databases when the folder has none
# yet (they hold the program's state: its administrator, the patched company), and baza.set. The shared files
# (the printers' control codes among them) go to the installation's SHARED, never to the folder the program
# happens to be started from; a baza.set of an older run of this script gets that folder too.
instaluj() {
    local cel=$1 build=$2
    mkdir -p "$cel/BAZA" "$cel/SHARED"
    cp "$build/bin/LumerakQOR" "$cel/"
    cp -L "$build"/bin/*.so "$cel/"
    # The demo's help pages, which "Pomoc na temat" shows.
    mkdir -p "$cel/pomoc"
    cp scripts/demo/pomoc/*.html "$cel/pomoc/"
    local baza
    for baza in systemvh.gdb FIRMA01.gdb; do
        [ -f "$cel/BAZA/$baza" ] || cp "$build/demo/BAZA/$baza" "$cel/BAZA/"
    done
    if [ ! -f "$cel/baza.set" ]; then
        printf '[MAIN]\r\nREMOTE=0\r\nSHARED_DIR=%s\r\n' "$cel/SHARED" >"$cel/baza.set"
    elif ! grep -qi '^SHARED_DIR=' "$cel/baza.set"; then
        awk -v linia="SHARED_DIR=$cel/SHARED" '{ print } /^\[MAIN\]\r?$/ { printf "%s\r\n", linia }' \
            "$cel/baza.set" >"$cel/baza.set.nowy"
        mv "$cel/baza.set.nowy" "$cel/baza.set"
    fi
}

if [ "${1:-}" = --instalacja ]; then
    [ $# -eq 2 ] || { echo "usage: $0 --instalacja <folder>" >&2; exit 2; }
    mkdir -p "$2"
    instaluj "$(cd "$2" && pwd)" "$(cd "${BUILD_DIR:-build}" && pwd)"
    exit 0
fi

zrzuty=
if [ "${1:-}" = --offscreen ]; then
    [ $# -ge 2 ] || { echo "usage: $0 --offscreen <folder> [arguments]" >&2; exit 2; }
    zrzuty=$(mkdir -p "$2" && cd "$2" && pwd)
    shift 2
fi

bash scripts/install-deps.sh
. scripts/configure.sh
vh_configure >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target LumerakQOR demo_databases

DEMO=$PWD/demo
instaluj "$DEMO" "$(cd "$BUILD_DIR" && pwd)"

cd "$DEMO"
if [ -z "$zrzuty" ]; then
    exec ./LumerakQOR "$@"
fi

# Whether the program has already made its administrator, read from the system database.
admin=$(printf "SET HEADING OFF;\nSELECT COUNT(*) FROM UZYTKOWNIK;\n" \
    | isql-fb -q -u SYSVHR "$DEMO/BAZA/systemvh.gdb" | tr -d '[:space:]')
if [ -n "${VH_LOGIN_PASSWORD:-}" ]; then
    haslo=$VH_LOGIN_PASSWORD
elif [ -f haslo-admin ]; then
    haslo=$(cat haslo-admin)
elif [ "$admin" = 0 ]; then
    # Twelve characters: what the login window's password field takes.
    haslo=$(/usr/bin/python3 -c 'import secrets; print(secrets.token_urlsafe(9))')
    (umask 077 && printf '%s\n' "$haslo" >haslo-admin)
else
    echo "The program's administrator exists: give its password in VH_LOGIN_PASSWORD." >&2
    exit 2
fi

# The answers hold the password: a file of the owner's only, removed at the end, with the program's log.
odpowiedzi=$(mktemp)
log=$(mktemp)
trap 'rm -f "$odpowiedzi" "$log"' EXIT
{
    if [ "$admin" = 0 ]; then
        echo "TfKomunikat: tekst=ustawień regionalnych; klik=Nie"
        echo "TfCzytajCos: tekst=Hasło administratora; Edit=$haslo; klik=BitBtn1"
        echo "TfCzytajCos: tekst=Hasło administratora powtórzone; Edit=$haslo; klik=BitBtn1"
    fi
    echo "TfLogin: E_uzyt=ADMIN; E_haslo=$haslo; klik=BitBtn1"
    echo "TfProgramMNU: klik=AN_ParamNaDate; czekajNa=TfParamNaDateWart; zrzut=$zrzuty/main-window.png; klik=AO_Exit"
    echo "TfParamNaDateWart:"
    echo "TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak"
} >"$odpowiedzi"
rm -f "$zrzuty/main-window.png"
# A screen as large as an office monitor, so that the lists in the picture show whole.
ekran="$zrzuty/ekran.json"
echo '{"screens": [{"name": "ekran", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96}]}' >"$ekran"
# A window the answers do not cover ends the program itself with exit code 3.
status=0
env -u VH_LOGIN_PASSWORD QT_QPA_PLATFORM="offscreen:configfile=$ekran" VH_ODPOWIEDZI="$odpowiedzi" timeout 300 ./LumerakQOR "$@" \
    2>"$log" || status=$?
if [ "$status" -eq 3 ] && okno=$(grep -m1 "Okno bez odpowiedzi" "$log"); then
    if grep -q "niepoprawne hasło" <<<"$okno"; then
        echo "The login as ADMIN failed: the password in VH_LOGIN_PASSWORD or demo/haslo-admin is not the account's." >&2
    fi
    echo "Stopped at a window the answers do not cover: ${okno#*Okno bez odpowiedzi: }" >&2
    exit 3
fi
grep -v "^This plugin does not support\|^QStandardPaths:" "$log" >&2 || true
[ "$status" -eq 124 ] && echo "The program did not end within five minutes." >&2
[ -f "$zrzuty/main-window.png" ] && echo "Picture of the main window: $zrzuty/main-window.png"
exit "$status"
