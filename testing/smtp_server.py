"""Loopback SMTP server for the tests, and the independent MIME reader the tests check mail with.

serve: python3 smtp_server.py serve --out DIR [--tls CERT KEY] [--auth USER PASSWORD] [--stall | --silent-quit | --hold]
                                    [--refuse ADDRESS CODE]...
    Prints "READY <port>" once it listens on 127.0.0.1 and stops when stdin closes. Every message
    received becomes DIR/<n>.eml (the raw data) and DIR/<n>.json (envelope sender, recipients, whether
    the session was in TLS and authenticated). Each --refuse makes RCPT of that address answer CODE
    (450: mailbox busy, 550: no such mailbox, else a generic refusal). With --stall the server takes each message but never
    answers its end: DIR/<n>.stalled is written instead and the session waits, silent, until the client leaves (it
    reads nothing more, so QUIT gets no answer either); DIR/<n>.left then holds the seconds from the end of the
    data until the client closed the connection. With --silent-quit each message is taken and answered, but QUIT
    never is: DIR/q<n>.stalled and DIR/q<n>.left do the same for the wait after QUIT. With --hold each message is
    taken and DIR/<n>.held written, and its end is answered only once DIR/release exists.
parse: python3 smtp_server.py parse FILE
    Prints the message as JSON, read with Python's own email package (policy.default).
"""

import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import socket
import ssl
import sys
import threading
import time
import warnings


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


REFUSALS = {450: "450 4.2.1 Mailbox busy, try later", 550: "550 5.1.1 No such mailbox"}


class Recorder:
    def __init__(self, out, stall=False, refuse=None, silent_quit=False, hold=False):
        self.out = out
        self.stall = stall
        self.hold = hold
        self.silent_quit = silent_quit
        self.refuse = {address.lower(): int(code) for address, code in (refuse or [])}
        self.count = 0
        self.quits = 0
        self.lock = threading.Lock()

    @staticmethod
    async def stay_silent(base):
        open(base + ".stalled", "w").close()
        start = time.monotonic()
        try:
            # Cancelled by the session when the client closes the connection.
            await asyncio.sleep(3600)
        finally:
            with open(base + ".left.part", "w") as f:
                f.write("%.3f" % (time.monotonic() - start))
            os.replace(base + ".left.part", base + ".left")

    async def handle_QUIT(self, server, session, envelope):
        if not self.silent_quit:
            return "221 Bye"
        with self.lock:
            self.quits += 1
            base = os.path.join(self.out, "q%04d" % self.quits)
        await self.stay_silent(base)
        return "221 Bye"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        code = self.refuse.get(address.lower())
        if code is not None:
            return REFUSALS.get(code, "%d Recipient refused" % code)
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.count += 1
            base = os.path.join(self.out, "%04d" % self.count)
        if self.stall:
            await self.stay_silent(base)
        if self.hold:
            open(base + ".held", "w").close()
            while not os.path.exists(os.path.join(self.out, "release")):
                await asyncio.sleep(0.02)
        meta = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "tls": session.ssl is not None,
            "authenticated": bool(session.authenticated),
        }
        with open(base + ".eml.part", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".json", "w", encoding="utf-8") as f:
            json.dump(meta, f)
        os.replace(base + ".eml.part", base + ".eml")
        return "250 OK"


def serve(args):
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import AuthResult, LoginPassword

    # AUTH without TLS is what some tests exercise on purpose.
    warnings.simplefilter("ignore")
    kwargs = {"auth_require_tls": False, "server_hostname": "localhost"}
    if args.tls:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.tls[0], args.tls[1])
        kwargs["tls_context"] = context
    if args.auth:
        user, password = args.auth[0].encode(), args.auth[1].encode()

        def authenticator(server, session, envelope, mechanism, auth_data):
            ok = isinstance(auth_data, LoginPassword) and auth_data.login == user and auth_data.password == password
            return AuthResult(success=ok, handled=False)

        kwargs["authenticator"] = authenticator
        kwargs["auth_required"] = True
    port = free_port()
    controller = Controller(Recorder(args.out, args.stall, args.refuse, args.silent_quit, args.hold), hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    print("READY %d" % port, flush=True)
    sys.stdin.read()
    controller.stop()


def parse(args):
    with open(args.file, "rb") as f:
        msg = email.message_from_binary_file(f, policy=email.policy.default)

    def header(name):
        value = msg[name]
        return None if value is None else str(value)

    parts = []
    for part in msg.walk():
        entry = {
            "content_type": part.get_content_type(),
            "charset": part.get_content_charset(),
            "transfer_encoding": part.get("Content-Transfer-Encoding"),
            "disposition": part.get_content_disposition(),
            "filename": part.get_filename(),
            "content_id": part.get("Content-ID"),
            "multipart": part.is_multipart(),
        }
        if not part.is_multipart():
            payload = part.get_payload(decode=True) or b""
            entry["data"] = base64.b64encode(payload).decode("ascii")
            if part.get_content_maintype() == "text":
                entry["text"] = part.get_content()
        parts.append(entry)
    result = {
        "subject": header("Subject"),
        "from": header("From"),
        "to": header("To"),
        "cc": header("Cc"),
        "bcc": header("Bcc"),
        "reply_to": header("Reply-To"),
        "date": header("Date"),
        "mime_version": header("MIME-Version"),
        "parts": parts,
        "defects": [type(d).__name__ for p in msg.walk() for d in p.defects],
    }
    json.dump(result, sys.stdout)


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    s = sub.add_parser("serve")
    s.add_argument("--out", required=True)
    s.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    s.add_argument("--auth", nargs=2, metavar=("USER", "PASSWORD"))
    s.add_argument("--stall", action="store_true")
    s.add_argument("--silent-quit", action="store_true")
    s.add_argument("--hold", action="store_true")
    s.add_argument("--refuse", nargs=2, action="append", metavar=("ADDRESS", "CODE"))
    p = sub.add_parser("parse")
    p.add_argument("file")
    args = parser.parse_args()
    serve(args) if args.command == "serve" else parse(args)


if __name__ == "__main__":
    main()
