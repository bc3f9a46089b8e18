"""Prints the messages the demo's SMTP server received, read with Python's own email package, and saves
their attachments beside them (DIR/attachments/).

usage: python3 show_mail.py DIR
"""

import email
import email.policy
import json
import os
import sys


def show(eml, meta, attachments):
    with open(eml, "rb") as f:
        msg = email.message_from_binary_file(f, policy=email.policy.default)
    print("Envelope: from %s to %s%s" % (meta["mail_from"], ", ".join(meta["rcpt_tos"]),
                                        " (over TLS)" if meta["tls"] else ""))
    for name in ("From", "To", "Bcc", "Subject", "Date"):
        if msg[name] is not None:
            print("%s: %s" % (name, msg[name]))
    for part in msg.walk():
        if part.is_multipart():
            continue
        if part.get_content_disposition() == "attachment":
            data = part.get_payload(decode=True) or b""
            path = os.path.join(attachments, part.get_filename())
            with open(path, "wb") as f:
                f.write(data)
            print("Attachment: %s (%s, %d bytes) saved as %s" % (part.get_filename(), part.get_content_type(),
                                                                 len(data), path))
        else:
            print("Body (%s, %s):" % (part.get_content_type(), part.get_content_charset()))
            for line in part.get_content().splitlines():
                print("    " + line)


def main():
    folder = sys.argv[1]
    attachments = os.path.join(folder, "attachments")
    os.makedirs(attachments, exist_ok=True)
    names = sorted(n for n in os.listdir(folder) if n.endswith(".eml"))
    if not names:
        print("(no mail received)")
    for name in names:
        base = os.path.join(folder, name[:-len(".eml")])
        with open(base + ".json", encoding="utf-8") as f:
            meta = json.load(f)
        print("=== message %s" % name)
        show(base + ".eml", meta, attachments)


if __name__ == "__main__":
    main()
