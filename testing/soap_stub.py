"""A loopback stand-in for the lock server's services (SOAP 1.1, document/literal, wrapped): row locks
(LockRowBean), program-instance sessions (LockSessionBean) and application locks (LockUserBean), each
at <base>/<bean>.

It checks every request (path, headers, envelope, namespace, operation and its arguments), answers as
the lock server does and appends one JSON line per request to the log file. A request it rejects gets a
SOAP fault with status 500 naming what was wrong.

Modes: "serve" answers; "refuse" answers every request with HTTP 503; "silent" accepts requests and
never answers. With --session-timeout, a session left without a ping (or registration) for that many seconds
ends, and its locks go with it, as a lock server ends the sessions of workstations gone silent. In "serve", an operation named in the file given by --fail (one a line) is answered with HTTP 503
and logged as failed, as long as the file names it; an operation named in the file given by --hang is logged as
hanging and answered only once the file no longer names it (or after an hour), its answer logged as hung; with --slow SECONDS, an operation named
in the file given by --slowed is answered that many seconds late, each call, as a lock server under load answers.
Prints "READY <port>" once listening.
"""
import argparse
import datetime
import http.server
import json
import sys
import threading
import time
import xml.etree.ElementTree as ET

ENV = "http://schemas.xmlsoap.org/soap/envelope/"
BEANS = {
    "LockRowBean": {"getLockRowList": [], "lockRow": ["int", "text", "text", "int"],
                    "unLockRow": ["int", "text", "text", "int"]},
    "LockSessionBean": {"getLockSessionList": [], "getSessionId": ["text", "text"], "ping": ["int"],
                        "unRegisterSession": ["int"]},
    "LockUserBean": {"getConflictList": ["int", "int", "text"], "getLockUserList": [],
                     "lockUser": ["int", "int", "int", "int", "text"], "unLockUser": ["int", "int"]},
}
TAKEN = "2026-01-02 10:00:00"


class Rejected(Exception):
    pass


class LockServer:
    def __init__(self, session_timeout=0.0):
        self.session_timeout = session_timeout
        self.pinged = {}  # session -> time of its last ping
        self.locks = {}  # (db, table, id) -> (session, taken)
        self.sessions = {}  # id -> (station, user); a session is alive until it is unregistered
        self.user_locks = {}  # id -> (session, object, company, operation, name)
        self.ended = set()  # sessions ended by time-out or unregistration: their locks never stand
        self.next_session = 41
        self.next_lock = 501
        self.mutex = threading.Lock()

    def expire(self):
        self.locks = {k: v for k, v in self.locks.items() if v[0] not in self.ended}
        self.user_locks = {k: v for k, v in self.user_locks.items() if v[0] not in self.ended}
        if self.session_timeout <= 0:
            return
        now = time.monotonic()
        for session in [s for s, t in self.pinged.items() if now - t > self.session_timeout]:
            self.ended.add(session)
            del self.pinged[session]
            self.sessions.pop(session, None)
            self.locks = {k: v for k, v in self.locks.items() if v[0] != session}
            self.user_locks = {k: v for k, v in self.user_locks.items() if v[0] != session}

    def call(self, bean, operation, args):
        with self.mutex:
            self.expire()
            if bean == "LockSessionBean":
                return self.session_call(operation, args)
            if bean == "LockUserBean":
                return self.user_call(operation, args)
            if operation == "getLockRowList":
                return "\n".join("%s^%s^%s^%d" % (s, db, t, i) for (db, t, i), (s, _) in sorted(self.locks.items()))
            session, db, table, row = args
            key = (db, table, row)
            if operation == "unLockRow":
                if self.locks.get(key, (None,))[0] == session:
                    del self.locks[key]
                return None
            holder = self.locks.get(key)
            if holder and holder[0] != session:
                now = datetime.datetime(2026, 1, 2, 10, 5, 0)
                station, user = self.sessions.get(holder[0], ("stanowisko%d" % holder[0], "uzytkownik%d" % holder[0]))
                return "LOCK^%s^%s^%s^%s" % (user, station, holder[1], now.strftime("%Y-%m-%d %H:%M:%S"))
            self.locks[key] = (session, TAKEN)
            return ""

    def session_call(self, operation, args):
        if operation == "getLockSessionList":
            return ";".join("%d^%s^%s" % (i, st, u) for i, (st, u) in sorted(self.sessions.items()))
        if operation == "getSessionId":
            session, self.next_session = self.next_session, self.next_session + 1
            self.sessions[session] = (args[0], args[1])
            self.pinged[session] = time.monotonic()
            return str(session)
        if operation == "ping" and args[0] in self.sessions:
            self.pinged[args[0]] = time.monotonic()
        if operation == "unRegisterSession":
            if args[0] in self.sessions:
                self.ended.add(args[0])
            self.sessions.pop(args[0], None)
            self.pinged.pop(args[0], None)
            self.locks = {k: v for k, v in self.locks.items() if v[0] != args[0]}
            self.user_locks = {k: v for k, v in self.user_locks.items() if v[0] != args[0]}
        return None

    def user_call(self, operation, args):
        if operation == "getLockUserList":
            return ";".join("%d^%d^%d^%s" % (i, l[0], l[3], l[4]) for i, l in sorted(self.user_locks.items()))
        if operation == "lockUser":
            lock, self.next_lock = self.next_lock, self.next_lock + 1
            self.user_locks[lock] = tuple(args)
            return str(lock)
        if operation == "unLockUser":
            if self.user_locks.get(args[1], (None,))[0] == args[0]:
                del self.user_locks[args[1]]
            return None
        # getConflictList: live locks of registered sessions in the company of the lock asked about,
        # of the excluded operations (all when none is named), on the same object or on none.
        session, lock, excluded = args
        own = self.user_locks.get(lock, (session, 0, None, 0, ""))
        operations = [int(x) for x in excluded.split(";") if x]
        records = []
        for other, (s, obj, company, op, name) in sorted(self.user_locks.items()):
            if other == lock or s not in self.sessions or company != own[2]:
                continue
            if operations and op not in operations:
                continue
            if own[1] and obj and own[1] != obj:
                continue
            station, user = self.sessions[s]
            records.append("%d^%s^%s^%s^%s" % (op, user, station, name, TAKEN))
        return ";".join(records)


def parse(body, namespace, operations):
    try:
        root = ET.fromstring(body)
    except ET.ParseError as e:
        raise Rejected("not XML: %s" % e)
    if root.tag != "{%s}Envelope" % ENV:
        raise Rejected("root is %s, not a SOAP 1.1 Envelope" % root.tag)
    bodies = root.findall("{%s}Body" % ENV)
    if len(bodies) != 1 or len(bodies[0]) != 1:
        raise Rejected("the envelope needs one Body with one element")
    call = bodies[0][0]
    if not call.tag.startswith("{%s}" % namespace):
        raise Rejected("operation %s is not in namespace %s" % (call.tag, namespace))
    operation = call.tag.split("}", 1)[1]
    if operation not in operations:
        raise Rejected("unknown operation %s" % operation)
    kinds = operations[operation]
    names = [child.tag for child in call]
    if names != ["arg%d" % i for i in range(len(kinds))]:
        raise Rejected("%s takes %s, got %s" % (operation, ["arg%d" % i for i in range(len(kinds))], names))
    args = []
    for child, kind in zip(call, kinds):
        text = child.text or ""
        if kind == "int":
            try:
                value = int(text)
            except ValueError:
                raise Rejected("%s of %s is not an integer: %r" % (child.tag, operation, text))
            if not -2**31 <= value < 2**31:
                raise Rejected("%s of %s is out of the int range" % (child.tag, operation))
            args.append(value)
        else:
            args.append(text)
    return operation, args


def answer(operation, namespace, result):
    ret = ""
    if result is not None:
        escaped = result.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
        ret = "<return>%s</return>" % escaped
    return ('<?xml version="1.0" encoding="UTF-8"?><S:Envelope xmlns:S="%s"><S:Body>'
            '<ns2:%sResponse xmlns:ns2="%s">%s</ns2:%sResponse></S:Body></S:Envelope>'
            % (ENV, operation, namespace, ret, operation)).encode("utf-8")


def fault(text):
    return ('<?xml version="1.0" encoding="UTF-8"?><S:Envelope xmlns:S="%s"><S:Body><S:Fault>'
            '<faultcode>S:Client</faultcode><faultstring>%s</faultstring></S:Fault></S:Body></S:Envelope>'
            % (ENV, text.replace("&", "&amp;").replace("<", "&lt;"))).encode("utf-8")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["serve", "refuse", "silent"])
    parser.add_argument("--namespace", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--fail", required=True)
    parser.add_argument("--hang", default="")
    parser.add_argument("--session-timeout", type=float, default=0.0)
    parser.add_argument("--slow", type=float, default=0.0)
    parser.add_argument("--slowed", default="")
    options = parser.parse_args()
    server_state = LockServer(options.session_timeout)
    log_mutex = threading.Lock()

    def named(path):
        try:
            with open(path, encoding="utf-8") as names:
                return set(names.read().split())
        except FileNotFoundError:
            return set()

    def failing():
        return named(options.fail)

    def hanging():
        return named(options.hang) if options.hang else set()

    def slowed():
        return named(options.slowed) if options.slowed and options.slow > 0 else set()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def reply(self, status, payload):
            self.send_response(status)
            self.send_header("Content-Type", "text/xml; charset=utf-8")
            self.send_header("Content-Length", str(len(payload)))
            self.end_headers()
            self.wfile.write(payload)

        def do_POST(self):
            body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            entry = {"path": self.path}
            if options.mode == "silent":
                time.sleep(3600)
                return
            if options.mode == "refuse":
                self.reply(503, b"unavailable")
                return
            try:
                bean = self.path[len("/lock/"):] if self.path.startswith("/lock/") else ""
                if bean not in BEANS:
                    raise Rejected("path %s is not /lock/ and a bean of %s" % (self.path, sorted(BEANS)))
                if not self.headers.get("Content-Type", "").startswith("text/xml"):
                    raise Rejected("Content-Type %s is not text/xml" % self.headers.get("Content-Type"))
                if self.headers.get("SOAPAction") != '""':
                    raise Rejected("SOAPAction %r is not empty" % self.headers.get("SOAPAction"))
                operation, args = parse(body, options.namespace, BEANS[bean])
                entry.update(operation=operation, args=args)
                if operation in hanging():
                    with log_mutex, open(options.log, "a", encoding="utf-8") as log:
                        log.write(json.dumps(dict(entry, hanging=True)) + "\n")
                    deadline = time.monotonic() + 3600
                    while operation in hanging() and time.monotonic() < deadline:
                        time.sleep(0.05)
                    # Its answer, logged below, is told apart from the calls that never waited.
                    entry["hung"] = True
                if operation in slowed():
                    time.sleep(options.slow)
                if operation in failing():
                    entry["failed"] = True
                    with log_mutex, open(options.log, "a", encoding="utf-8") as log:
                        log.write(json.dumps(entry) + "\n")
                    self.reply(503, b"unavailable")
                    return
                result = server_state.call(bean, operation, args)
                entry["result"] = result
                payload, status = answer(operation, options.namespace, result), 200
            except Rejected as e:
                entry["rejected"] = str(e)
                payload, status = fault(str(e)), 500
            with log_mutex, open(options.log, "a", encoding="utf-8") as log:
                log.write(json.dumps(entry) + "\n")
            self.reply(status, payload)

    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    httpd.daemon_threads = True
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    print("READY %d" % httpd.server_address[1], flush=True)
    sys.stdin.read()
    httpd.shutdown()


if __name__ == "__main__":
    main()
