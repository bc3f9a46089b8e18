#!/usr/bin/env python3
"""Reads an exported import/export text file as bytes and reports its lines, columns, TABs and line ends as JSON."""
import json
import sys

data = open(sys.argv[1], 'rb').read()
crlf = data.count(b'\r\n')
lone = data.replace(b'\r\n', b'').count(b'\r') + data.replace(b'\r\n', b'').count(b'\n')
lines = data.split(b'\r\n')
if lines and lines[-1] == b'':
    lines.pop()
text = [line.decode('cp1250') for line in lines]
print(json.dumps({
    'lines': len(lines),
    'crlf': crlf,
    'lone_cr_or_lf': lone,
    'tabs': data.count(b'\t'),
    'columns': [line.count('\t') + 1 for line in text],
    'first_column': text[0].split('\t')[0] if text else '',
    'third_line': text[2] if len(text) > 2 else '',
}))
