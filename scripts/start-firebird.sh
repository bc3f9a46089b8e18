#!/usr/bin/env bash
# Starts the Firebird 3 server on 127.0.0.1:3050 when it does not answer, and makes sure the
# database user SYSVHR exists. Idempotent. The SYSVHR credentials are kept in a file readable by
# root only (CREDENTIALS_FILE); no password is ever printed or passed on a command line.
set -euo pipefail

FB_ETC=/etc/firebird/3.0
SYSDBA_FILE=$FB_ETC/SYSDBA.password
CREDENTIALS_FILE=${FIREBIRD_CREDENTIALS_FILE:-$FB_ETC/SYSVHR.password}
RUN_DIR=/run/firebird3.0
PID_FILE=$RUN_DIR/firebird.pid
DB_USER=SYSVHR

answers() {
    (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null
}

# The value of KEY=value in a password file of the Debian package's format.
value_of() {
    sed -n "s/^$1=//p" "$2" | tail -n 1 | tr -d '"\r'
}

if [ ! -x /usr/sbin/fbguard ]; then
    echo "start-firebird: the Firebird server is not installed" >&2
    exit 1
fi

if ! answers; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "start-firebird: the server does not answer on 127.0.0.1:3050 and starting it needs root" >&2
        exit 1
    fi
    # The package binds the listener to the loopback interface; keep it so when the line is missing.
    if ! grep -qE '^[[:space:]]*RemoteBindAddress' "$FB_ETC/firebird.conf"; then
        echo "RemoteBindAddress = localhost" >>"$FB_ETC/firebird.conf"
    fi
    # What the package's service does where systemd is absent.
    install -d -m 0770 -o firebird -g firebird "$RUN_DIR"
    rm -f "$PID_FILE"
    runuser -u firebird -- /usr/sbin/fbguard -daemon -forever -pidfile "$PID_FILE" >/dev/null
    for _ in $(seq 1 50); do
        answers && break
        sleep 0.2
    done
    if ! answers; then
        echo "start-firebird: the server did not start on 127.0.0.1:3050" >&2
        exit 1
    fi
    echo "start-firebird: server started on 127.0.0.1:3050"
fi

if [ "$(id -u)" -ne 0 ]; then
    [ -r "$CREDENTIALS_FILE" ] || echo "start-firebird: $CREDENTIALS_FILE is missing; ask root to run this script" >&2
    exit 0
fi

if [ ! -r "$SYSDBA_FILE" ]; then
    echo "start-firebird: $SYSDBA_FILE is missing; cannot manage the user $DB_USER" >&2
    exit 1
fi
sysdba_password=$(value_of ISC_PASSWORD "$SYSDBA_FILE")

# gsec talks to the server's service manager; it takes the SYSDBA login from the environment and
# its commands from standard input, so no secret reaches a command line.
gsec_service() {
    ISC_USER=SYSDBA ISC_PASSWORD=$sysdba_password gsec 2>&1
}

user_exists() {
    printf 'display %s\nquit\n' "$DB_USER" | gsec_service | grep -qi "^$DB_USER\b\|[[:space:]]$DB_USER[[:space:]]"
}

password=""
if [ -r "$CREDENTIALS_FILE" ]; then
    password=$(value_of ISC_PASSWORD "$CREDENTIALS_FILE")
fi
new_file=0
if [ -z "$password" ]; then
    password=$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
    new_file=1
fi

if user_exists; then
    if [ "$new_file" -eq 1 ]; then
        printf 'modify %s -pw %s\nquit\n' "$DB_USER" "$password" | gsec_service >/dev/null
    fi
else
    printf 'add %s -pw %s\nquit\n' "$DB_USER" "$password" | gsec_service >/dev/null
    user_exists || { echo "start-firebird: could not create the user $DB_USER" >&2; exit 1; }
    echo "start-firebird: user $DB_USER created"
fi

# The system restores databases (backup and restore services) with its own login: the server lets it
# create them. The grant is made in a scratch database of the server's own (the security database takes
# no remote connection); repeating it changes nothing.
grant_dir=$(mktemp -d)
chown firebird:firebird "$grant_dir"
printf "CREATE DATABASE '127.0.0.1/3050:%s/grant.fdb';\nGRANT CREATE DATABASE TO USER %s;\nCOMMIT;\nDROP DATABASE;\n" \
    "$grant_dir" "$DB_USER" | ISC_USER=SYSDBA ISC_PASSWORD=$sysdba_password isql-fb -q >/dev/null 2>&1 \
    || echo "start-firebird: could not let $DB_USER create databases" >&2
rm -rf "$grant_dir"

if [ "$new_file" -eq 1 ]; then
    umask 077
    printf 'ISC_USER=%s\nISC_PASSWORD=%s\n' "$DB_USER" "$password" >"$CREDENTIALS_FILE"
    chmod 600 "$CREDENTIALS_FILE"
    chown root:root "$CREDENTIALS_FILE"
fi
unset password sysdba_password
