#!/usr/bin/env python3
"""Reads a device text file as bytes and reports, as JSON, its lines decoded from Windows-1250, their
columns and the kinds of line ends."""
import json
import sys

data = open(sys.argv[1], 'rb').read()
body = data.replace(b'\r\n', b'')
lines = data.split(b'\r\n')
ends_with_crlf = data.endswith(b'\r\n')
if ends_with_crlf:
    lines.pop()
text = [line.decode('cp1250') for line in lines]
print(json.dumps({
    'crlf': data.count(b'\r\n'),
    'lone_cr_or_lf': body.count(b'\r') + body.count(b'\n'),
    'ends_with_crlf': ends_with_crlf,
    'lines': [line.split('\t') for line in text],
}, ensure_ascii=False))
