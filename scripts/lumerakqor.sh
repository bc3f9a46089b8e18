#!/usr/bin/env bash
# Builds the framework's program LumerakQOR and starts it on the demo installation in ./demo: the program and
# its libraries are put there, the demo's databases (made by the build, as for scripts/demo.sh) when demo/BAZA
# has none yet, and baza.set (embedded access) when missing. Arguments go to the program.
#
#   scripts/lumerakqor.sh [arguments]                      on the display
#   scripts/lumerakqor.sh --offscreen <folder> [arguments] without a display: the windows are answered, the
#                                                          main window's picture is written to
#                                                          <folder>/main-window.png and the program closes
#
# Offscreen, the password of the account ADMIN is taken from VH_LOGIN_PASSWORD, else from demo/haslo-admin
# (readable by its owner only), which the first offscreen start fills with a random password when the
# program has not yet asked for one.
set -euo pipefail
cd "$(dirname "$0")/.."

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
mkdir -p "$DEMO/BAZA" "$DEMO/SHARED"
cp "$BUILD_DIR/bin/LumerakQOR" "$DEMO/"
cp -L "$BUILD_DIR"/bin/*.so "$DEMO/"
# The databases hold the program's state (its administrator, the patched company): kept once there.
for baza in systemvh.gdb FIRMA01.gdb; do
    [ -f "$DEMO/BAZA/$baza" ] || cp "$BUILD_DIR/demo/BAZA/$baza" "$DEMO/BAZA/"
done
[ -f "$DEMO/baza.set" ] || printf '[MAIN]\r\nREMOTE=0\r\n' >"$DEMO/baza.set"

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
    haslo=$(/usr/bin/python3 -c 'import secrets; print(secrets.token_urlsafe(12))')
    (umask 077 && printf '%s\n' "$haslo" >haslo-admin)
else
    echo "The program's administrator exists: give its password in VH_LOGIN_PASSWORD." >&2
    exit 2
fi

# The answers hold the password: a file of the owner's only, removed at the end.
odpowiedzi=$(mktemp)
trap 'rm -f "$odpowiedzi"' EXIT
{
    if [ "$admin" = 0 ]; then
        echo "TfKomunikat: tekst=ustawień regionalnych; klik=Nie"
        echo "TfCzytajCos: tekst=Hasło administratora; Edit=$haslo; klik=BitBtn1"
        echo "TfCzytajCos: tekst=Hasło administratora powtórzone; Edit=$haslo; klik=BitBtn1"
    fi
    echo "TfLogin: E_uzyt=ADMIN; E_haslo=$haslo; klik=BitBtn1"
    echo "TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak"
    echo "Zrzut=$zrzuty/main-window.png"
    echo "Zamknij"
} >"$odpowiedzi"
# A window no line answers is logged and waits: the run ends after five minutes at most.
status=0
env -u VH_LOGIN_PASSWORD QT_QPA_PLATFORM=offscreen VH_ODPOWIEDZI="$odpowiedzi" timeout 300 ./LumerakQOR "$@" \
    || status=$?
[ -f "$zrzuty/main-window.png" ] && echo "Picture of the main window: $zrzuty/main-window.png"
exit "$status"
