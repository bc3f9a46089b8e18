"""A loopback stand-in for the row-lock service LockRowBean (SOAP 1.1, document/literal, wrapped).

It checks every request (path, headers, envelope, namespace, operation and its arguments), answers as
the lock server does and appends one JSON line per request to the log file. A request it rejects gets a
SOAP fault with status 500 naming what was wrong.

Modes: "serve" answers; "refuse" answers every request with HTTP 503; "silent" accepts requests and
never answers. Prints "READY <port>" once listening.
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
OPERATIONS = {"getLockRowList": [], "lockRow": ["int", "text", "text", "int"], "unLockRow": ["int", "text", "text", "int"]}


class Rejected(Exception):
    pass


class LockServer:
    def __init__(self):
        self.locks = {}  # (db, table, id) -> (session, taken)
        self.mutex = threading.Lock()

    def call(self, operation, args):
        with self.mutex:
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
                return "LOCK^uzytkownik%d^stanowisko%d^%s^%s" % (holder[0], holder[0], holder[1], now.strftime("%Y-%m-%d %H:%M:%S"))
            self.locks[key] = (session, "2026-01-02 10:00:00")
            return ""


def parse(body, namespace):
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
    if operation not in OPERATIONS:
        raise Rejected("unknown operation %s" % operation)
    kinds = OPERATIONS[operation]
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
    options = parser.parse_args()
    server_state = LockServer()
    log_mutex = threading.Lock()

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
                if self.path != "/lock/LockRowBean":
                    raise Rejected("path %s is not /lock/LockRowBean" % self.path)
                if not self.headers.get("Content-Type", "").startswith("text/xml"):
                    raise Rejected("Content-Type %s is not text/xml" % self.headers.get("Content-Type"))
                if self.headers.get("SOAPAction") != '""':
                    raise Rejected("SOAPAction %r is not empty" % self.headers.get("SOAPAction"))
                operation, args = parse(body, options.namespace)
                entry.update(operation=operation, args=args)
                result = server_state.call(operation, args)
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
