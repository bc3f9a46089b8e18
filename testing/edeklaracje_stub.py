"""A loopback HTTPS stand-in for the three e-declaration services: the tax gateway (SOAP 1.2,
sendDocument), the collective-declarations gateway (SOAP 1.2, WyslijDokumentZbiorczyPytanie) and the
customs web channel (SOAP 1.1, AcceptDocumentRequest with a WS-Security user name token).

It checks every request (content type, action, envelope, addressing, security token, Base64) and appends
one JSON line per request to the log file, with the decoded document in Base64 again ("document").
A rejected request gets a SOAP fault with status 500 naming what was wrong.

Modes: "good" answers reference id ABC123 and status 300 (the customs channel accepts); "partial" answers
the reference id without a status; "fault" answers every request with a SOAP fault; "http500" answers
HTTP 500 with a plain text; "stalled" accepts requests and never answers; "rejected" answers reference id
ODR403 with status 403 and the description "Dokument odrzucony"; "emptyref" answers status 300 with an empty
reference id, written as an empty element pair at the tax gateway and as one empty-element tag at the
collective one; "blankref" answers status 300 with a reference id of blanks alone; "dropped" reads the request whole and closes the connection without a word. Prints
"READY <port>" once listening.
"""
import argparse
import base64
import binascii
import hashlib
import json
import re
import ssl
import sys
import threading
import time
import http.server
import xml.etree.ElementTree as ET

SOAP11 = "http://schemas.xmlsoap.org/soap/envelope/"
SOAP12 = "http://www.w3.org/2003/05/soap-envelope"
WSA = "http://www.w3.org/2005/08/addressing"
WSRM = "http://docs.oasis-open.org/ws-rx/wsrm/200702"
WSSE = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd"
WSU = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd"
DIGEST = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordDigest"
B64 = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary"
GATEWAY = "https://bramka.e-deklaracje.mf.gov.pl"
# The customs channel's test port: the addressee of every customs envelope, wherever it is posted.
CUSTOMS_TEST_PORT = "https://te-ws.puesc.gov.pl/seap_wsChannel/DocumentHandlingPort"
UBD = "http://e-deklaracje.mf.gov.pl/schematy/DI/UslugiUBD/2013/11/05"
CUSTOMS_SERVICE = "http://www.mf.gov.pl/uslugiBiznesowe/WsPull/Usluga/2014/01_v2_0"
CUSTOMS_DOCUMENT = "http://www.mf.gov.pl/schematy/SISC/WsChannel/2014/01_v2_0"
GUID = r"[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"


class Rejected(Exception):
    pass


def need(condition, why):
    if not condition:
        raise Rejected(why)


def strict_base64(text, what):
    try:
        return base64.b64decode((text or "").encode("ascii"), validate=True)
    except (binascii.Error, ValueError) as e:
        raise Rejected("%s is not Base64: %s" % (what, e))


def one(parent, path, what):
    found = parent.findall(path)
    need(len(found) == 1, "%s: expected one %s, found %d" % (what, path, len(found)))
    return found[0]


def check_gateway(headers, body, entry):
    content_type = headers.get("Content-Type", "")
    match = re.fullmatch(r'application/soap\+xml; charset=utf-8; action="([^"]*)"', content_type)
    need(match, "Content-Type %r is not SOAP 1.2 with an action" % content_type)
    action = match.group(1)
    root = ET.fromstring(body)
    need(root.tag == "{%s}Envelope" % SOAP12, "root %s is not a SOAP 1.2 Envelope" % root.tag)
    call = one(one(root, "{%s}Body" % SOAP12, "envelope"), "*", "Body")
    entry["operation"] = call.tag
    if call.tag.startswith("{%s}" % UBD):
        need(action in ("urn:WyslijDokumentZbiorczy", "urn:WyslijNiepodpisanyDokumentZbiorczy"), "action %r" % action)
        expected = "WyslijDokumentZbiorczyPytanie" if action == "urn:WyslijDokumentZbiorczy" else "WyslijNiepodpisanyDokumentZbiorczyPytanie"
        need(call.tag == "{%s}%s" % (UBD, expected), "%s does not go with %s" % (call.tag, action))
        need(not body.startswith(b"<?xml"), "the collective envelope has no XML declaration")
        header = one(root, "{%s}Header" % SOAP12, "envelope")
        need(len(header) == 0, "the collective envelope's header is empty")
        document = one(call, "{%s}Dokument" % UBD, call.tag)
        entry["service"] = "ubd"
    else:
        need(body.startswith(b"<?xml version='1.0' encoding='UTF-8'?><soapenv:Envelope"), "XML declaration")
        need(action in ("urn:sendDocument", "urn:sendUnsignDocument"), "action %r" % action)
        expected = "sendDocument" if action == "urn:sendDocument" else "sendUnsignDocument"
        need(call.tag == "{%s/xsd}%s" % (GATEWAY, expected), "%s does not go with %s" % (call.tag, action))
        header = one(root, "{%s}Header" % SOAP12, "envelope")
        need([c.tag for c in header] == ["{%s}%s" % (WSA, n) for n in ("To", "MessageID", "Action")], "header order")
        need(header[0].text == GATEWAY, "wsa:To %r" % header[0].text)
        need(re.fullmatch("urn:uuid:" + GUID, header[1].text or ""), "MessageID %r" % header[1].text)
        need(header[2].text == action, "wsa:Action %r is not %r" % (header[2].text, action))
        entry["message_id"] = header[1].text
        document = one(call, "{%s/xsd}document" % GATEWAY, call.tag)
        entry["service"] = "gateway"
    entry["action"] = action
    entry["document"] = base64.b64encode(strict_base64(document.text, "document")).decode("ascii")


def check_customs(headers, body, entry, password):
    need(headers.get("Content-Type", "").startswith("text/xml"), "Content-Type %r" % headers.get("Content-Type"))
    need(headers.get("SOAPAction") == '"ws:AcceptDocumentRequest"', "SOAPAction %r" % headers.get("SOAPAction"))
    root = ET.fromstring(body)
    header = one(root, "{%s}Header" % SOAP11, "envelope")
    token = one(header, "{%s}Security/{%s}UsernameToken" % (WSSE, WSSE), "header")
    need(token.get("{%s}Id" % WSU) == "ecipseap_policy", "token id")
    user = one(token, "{%s}Username" % WSSE, "token").text
    digest = one(token, "{%s}Password" % WSSE, "token")
    need(digest.get("Type") == DIGEST, "password type %r" % digest.get("Type"))
    nonce_element = one(token, "{%s}Nonce" % WSSE, "token")
    need(nonce_element.get("EncodingType") == B64, "nonce encoding")
    nonce = strict_base64(nonce_element.text, "nonce")
    need(re.fullmatch(rb"[A-Za-z0-9]{32}", nonce), "nonce %r" % nonce)
    created = one(token, "{%s}Created" % WSU, "token").text or ""
    need(re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.000Z", created), "Created %r" % created)
    hashed = base64.b64encode(hashlib.sha1(password.encode("utf-8")).digest())
    expected = base64.b64encode(hashlib.sha1(nonce + created.encode("utf-8") + hashed).digest()).decode("ascii")
    need(digest.text == expected, "password digest does not match the password")
    sequences = header.findall("{%s}Sequence" % WSRM)
    need(len(sequences) == 2, "two wsrm:Sequence blocks")
    for s in sequences:
        need(one(s, "{%s}Identifier" % WSRM, "sequence").text == "soap:Client", "sequence identifier")
        need(one(s, "{%s}MessageNumber" % WSRM, "sequence").text == "1", "message number")
    need(one(header, "{%s}Action" % WSA, "header").text == "AcceptDocument", "wsa:Action")
    message_id = one(header, "{%s}MessageID" % WSA, "header").text or ""
    need(re.fullmatch("ws:uuid:" + GUID, message_id), "MessageID %r" % message_id)
    need(one(header, "{%s}To" % WSA, "header").text == CUSTOMS_TEST_PORT, "wsa:To is not %s" % CUSTOMS_TEST_PORT)
    call = one(one(root, "{%s}Body" % SOAP11, "envelope"), "{%s}AcceptDocumentRequest" % CUSTOMS_SERVICE, "Body")
    document = one(call, "{%s}document" % CUSTOMS_DOCUMENT, "request")
    content = one(document, "{%s}content" % CUSTOMS_DOCUMENT, "document")
    need(content.get("mime") == "application/xml", "mime")
    system = one(document, "{%s}targetSystems/{%s}system" % (CUSTOMS_DOCUMENT, CUSTOMS_DOCUMENT), "document")
    need(system.text == "INTRRASTAT", "target system %r" % system.text)
    entry.update(service="customs", user=user, created=created, filename=content.get("filename"),
                 document=base64.b64encode(strict_base64(content.text, "content")).decode("ascii"))


def fault(version, text):
    ns = SOAP11 if version == 11 else SOAP12
    detail = ("<faultcode>S:Client</faultcode><faultstring>%s</faultstring>" if version == 11
              else "<S:Code><S:Value>S:Sender</S:Value></S:Code><S:Reason><S:Text>%s</S:Text></S:Reason>")
    text = text.replace("&", "&amp;").replace("<", "&lt;")
    return ('<S:Envelope xmlns:S="%s"><S:Body><S:Fault>%s</S:Fault></S:Body></S:Envelope>' % (ns, detail % text)).encode("utf-8")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["good", "partial", "fault", "http500", "stalled", "cut", "rejected", "emptyref",
                                         "blankref", "dropped"])
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--password", default="")
    parser.add_argument("--log", required=True)
    options = parser.parse_args()
    log_mutex = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def reply(self, status, payload, content_type="text/xml; charset=utf-8"):
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(payload)))
            self.end_headers()
            self.wfile.write(payload)

        def do_POST(self):
            body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            if options.mode == "stalled":
                time.sleep(3600)
                return
            entry = {"path": self.path}
            customs = self.path.startswith("/seap_wsChannel/")
            version = 11 if customs else 12
            try:
                if customs:
                    check_customs(self.headers, body, entry, options.password)
                else:
                    check_gateway(self.headers, body, entry)
            except (Rejected, ET.ParseError) as e:
                entry["rejected"] = str(e)
            with log_mutex, open(options.log, "a", encoding="utf-8") as log:
                log.write(json.dumps(entry) + "\n")
            if "rejected" in entry:
                self.reply(500, fault(version, entry["rejected"]))
            elif options.mode == "http500":
                self.reply(500, b"Internal Server Error", "text/plain")
            elif options.mode == "fault":
                self.reply(500, fault(version, "Dokument odrzucony"))
            elif options.mode == "dropped":
                self.close_connection = True
                self.connection.unwrap().close()
            elif customs:
                self.reply(200, ('<S:Envelope xmlns:S="%s"><S:Body><AcceptDocumentResponse xmlns="%s">'
                                 '<result>OK</result></AcceptDocumentResponse></S:Body></S:Envelope>'
                                 % (SOAP11, CUSTOMS_SERVICE)).encode("utf-8"))
            elif options.mode == "cut":
                prefix = "ns:" if entry["service"] == "gateway" else ""
                self.send_response(200)
                self.send_header("Content-Type", "application/soap+xml; charset=utf-8")
                self.send_header("Connection", "close")
                self.end_headers()
                self.wfile.write(('<S:Envelope xmlns:S="%s"><S:Body><%sresponse xmlns:ns="urn:odpowiedz">'
                                  '<%srefId>ABC1</%srefId><%sstatus>30' % (SOAP12, prefix, prefix, prefix, prefix)).encode("utf-8"))
                self.wfile.flush()
                self.close_connection = True
                # A clean end of the TLS stream: the body simply ends there.
                self.connection.unwrap().close()
            else:
                prefix = "ns:" if entry["service"] == "gateway" else ""
                ref = "<%srefId>ABC123</%srefId>" % (prefix, prefix)
                status = "<%sstatus>300</%sstatus>" % (prefix, prefix)
                if options.mode == "partial":
                    status = ""
                elif options.mode == "rejected":
                    ref = "<%srefId>ODR403</%srefId>" % (prefix, prefix)
                    status = "<%sstatus>403</%sstatus><%sstatusOpis>Dokument odrzucony</%sstatusOpis>" % ((prefix,) * 4)
                elif options.mode == "emptyref":
                    ref = "<ns:refId></ns:refId>" if prefix else "<refId/>"
                elif options.mode == "blankref":
                    ref = "<%srefId> \n </%srefId>" % (prefix, prefix)
                self.reply(200, ('<S:Envelope xmlns:S="%s"><S:Body><%sresponse xmlns:ns="urn:odpowiedz">'
                                 '%s%s</%sresponse></S:Body></S:Envelope>'
                                 % (SOAP12, prefix, ref, status, prefix)).encode("utf-8"),
                           "application/soap+xml; charset=utf-8")

    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    httpd.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(options.cert, options.key)
    httpd.socket = context.wrap_socket(httpd.socket, server_side=True)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    print("READY %d" % httpd.server_address[1], flush=True)
    sys.stdin.read()
    httpd.shutdown()


if __name__ == "__main__":
    main()
