#!/usr/bin/env python3
"""Generates the text import/export record definitions from their catalogue (exchange/catalogue/*.json).

Usage: gen_impexp.py <catalogue folder> <output folder>
       gen_impexp.py --list <catalogue folder> <output folder>

The second form prints two lines, the generated sources of the exchange library and those of its tests
(each separated by commas), and writes nothing.

Output: exchange/generated/<group>.h with the classes of one catalogue file (the group is the file's name
without its number), <group>.cpp (and <group>-2.cpp ... when the file registers more fields than one
translation unit should hold) with their Przepisz; exchange/generated/tests/RecordCatalogue.h|.cpp, for the
tests only: every definition by class name with a function that visits its bound members. Files are
rewritten only when their text changes.

A catalogue file holds "definitions", each with:
- "class", "settingsFile" and "version" (checked against the header entries of its fields; a definition
  without both has no header entries);
- "members" in declaration order: "name" and "type", one of Text, Integer, Int64, Amount, Date, Boolean
  (the member types of the seven kinds of field), TRodzajPaczki, list (an owning list of the records of the
  class "of"; "created": made with the record, else the owner sets it) or a definition's class (a record
  set by the owner; "owned": freed with the record); "inFile": false for members no field binds;
- "fields" in registration order: "sec", "pos", "name", "kind" (Text, Integer, Int64, Amount, Date, Boolean,
  Unbound), "req", "default" (the text as tabled: numbers in decimal digits, Boolean T or N, a Date only 0),
  "member" when the bound member's name differs from the field's, "description", "allowed".
"""
import json
import os
import sys
from decimal import Decimal

VALUE_TYPES = {
    'Text': ('QString', None),
    'Integer': ('int32_t', '0'),
    'Int64': ('int64_t', '0'),
    'Amount': ('Currency', None),
    'Date': ('TDateTime', None),
    'Boolean': ('bool', 'false'),
}
KINDS = set(VALUE_TYPES) | {'Unbound'}
# Registrations per translation unit: a catalogue file above it is split.
MAX_REGISTRATIONS = 400


class CatalogueError(Exception):
    pass


def group_of(file_name):
    stem = os.path.splitext(file_name)[0]
    return stem.split('-', 1)[1] if stem[:1].isdigit() else stem


def load(folder):
    groups = []
    for file_name in sorted(f for f in os.listdir(folder) if f.endswith('.json')):
        with open(os.path.join(folder, file_name), encoding='utf-8') as f:
            data = json.load(f)
        groups.append((group_of(file_name), file_name, data['definitions']))
    return groups


def check(groups):
    classes = {}
    for group, file_name, definitions in groups:
        for d in definitions:
            if d['class'] in classes:
                raise CatalogueError('%s: class %s is defined twice' % (file_name, d['class']))
            classes[d['class']] = group
    for group, file_name, definitions in groups:
        for d in definitions:
            where = '%s: %s' % (file_name, d['class'])
            members = {}
            for m in d['members']:
                if m['name'] in members:
                    raise CatalogueError('%s: member %s is declared twice' % (where, m['name']))
                members[m['name']] = m
                t = m['type']
                if t == 'list':
                    if m.get('of') not in classes or 'created' not in m:
                        raise CatalogueError('%s: list %s needs "of" and "created"' % (where, m['name']))
                elif t not in VALUE_TYPES and t != 'TRodzajPaczki' and t not in classes:
                    raise CatalogueError('%s: member %s has the unknown type %s' % (where, m['name'], t))
            bound = set()
            for f in d['fields']:
                if f['kind'] not in KINDS:
                    raise CatalogueError('%s: field %s has the unknown kind %s' % (where, f['name'], f['kind']))
                if f['sec'] not in (1, 2, 3):
                    raise CatalogueError('%s: field %s has the section %s' % (where, f['name'], f['sec']))
                default_literal(f, where)
                if f['kind'] == 'Unbound':
                    if 'member' in f:
                        raise CatalogueError('%s: unbound field %s names a member' % (where, f['name']))
                    continue
                member = members.get(f.get('member', f['name']))
                if member is None or member['type'] != f['kind'] or member.get('inFile') is False:
                    raise CatalogueError('%s: field %s needs a member of type %s' % (where, f['name'], f['kind']))
                bound.add(member['name'])
            for m in d['members']:
                if m['type'] in VALUE_TYPES and m.get('inFile', True) and m['name'] not in bound:
                    raise CatalogueError('%s: no field binds member %s' % (where, m['name']))
            header = {f['pos']: f for f in d['fields'] if f['sec'] == 3}
            if 'version' not in d and 'settingsFile' not in d:
                if header:
                    raise CatalogueError('%s: header entries without "version" and "settingsFile"' % where)
                continue
            if 'version' not in d or 'settingsFile' not in d:
                raise CatalogueError('%s: "version" and "settingsFile" go together' % where)
            if header.get(1, {}).get('name') != 'Wersja' or header[1]['default'] != d['version']:
                raise CatalogueError('%s: the header entry Wersja is not "%s"' % (where, d['version']))
            if 2 not in header or header[2]['default'] != d['settingsFile']:
                raise CatalogueError('%s: the second header entry is not "%s"' % (where, d['settingsFile']))
    return classes


def cpp_string(text):
    if text == '':
        return 'QString()'
    escaped = text.replace('\\', '\\\\').replace('"', '\\"').replace('\r', '\\r').replace('\n', '\\n')
    return 'QStringLiteral("%s")' % escaped.replace('\t', '\\t')


def default_literal(field, where):
    kind, text = field['kind'], field['default']
    try:
        if kind in ('Text', 'Unbound'):
            return cpp_string(text)
        if kind == 'Integer':
            return str(int(text))
        if kind == 'Int64':
            return 'int64_t(%d)' % int(text)
        if kind == 'Amount':
            raw = Decimal(text) * 10000
            if raw != raw.to_integral_value():
                raise ValueError(text)
            return 'Currency::FromRaw(%d)' % int(raw)
        if kind == 'Boolean':
            return {'T': 'true', 'N': 'false'}[text]
        if text != '0':
            raise ValueError(text)
        return 'TDateTime()'
    except (ValueError, KeyError, ArithmeticError):
        raise CatalogueError('%s: field %s has the default "%s", no %s' % (where, field['name'], text, kind))


def member_declaration(m):
    t, name = m['type'], m['name']
    if t in VALUE_TYPES:
        cpp, initial = VALUE_TYPES[t]
        return ['%s %s%s;' % (cpp, name, ' = %s' % initial if initial else '')]
    if t == 'TRodzajPaczki':
        return ['TRodzajPaczki %s = TRodzajPaczki::rpPK;' % name]
    if t == 'list':
        if m['created']:
            return ['// Holds and frees %s records; made with the record.' % m['of'],
                    'std::unique_ptr<Global::TlistObject> %s = std::make_unique<Global::TlistObject>();' % name]
        return ['// Holds and frees %s records; set by the owner.' % m['of'],
                'std::unique_ptr<Global::TlistObject> %s;' % name]
    if m.get('owned'):
        return ['// Set by the owner, freed with the record.', 'std::unique_ptr<%s> %s;' % (t, name)]
    return ['// Set and freed by the owner.', '%s* %s = nullptr;' % (t, name)]


def owns_records(d, classes):
    return any(m.get('owned') for m in d['members'] if m['type'] in classes)


def registration(f, where):
    arguments = [cpp_string(f['name']), str(f['pos']), str(f['sec']), 'true' if f['req'] else 'false',
                 default_literal(f, where), cpp_string(f.get('description', '')), cpp_string(f.get('allowed', ''))]
    if f['kind'] != 'Unbound':
        arguments.insert(0, f.get('member', f['name']))
    return '    iPrzepisz(%s);' % ', '.join(arguments)


def banner(file_name):
    return '// Generated by tools/gen_impexp.py from exchange/catalogue/%s; do not edit.\n' % file_name


def header_text(group, file_name, definitions, classes):
    referenced = {m['type'] for d in definitions for m in d['members'] if m['type'] in classes}
    others = sorted({classes[name] for name in referenced} - {group})
    lines = [banner(file_name), '#pragma once', '', '#include "exchange/impexp/ImpExpOb.h"']
    lines += ['#include "exchange/generated/%s.h"' % other for other in others]
    lines += ['', '#include <cstdint>', '#include <memory>', '']
    own = sorted(name for name in referenced if classes[name] == group)
    if own:
        lines += ['class %s;' % name for name in own] + ['']
    for d in definitions:
        lines.append('class %s : public TImpExpOb {' % d['class'])
        lines.append('public:')
        if owns_records(d, classes):
            lines.append('    ~%s() override;' % d['class'])
            lines.append('')
        lines.append('    void Przepisz() override;')
        if d['members']:
            lines.append('')
        for m in d['members']:
            lines += ['    ' + line for line in member_declaration(m)]
        lines += ['', 'protected:', '    using TImpExpOb::TImpExpOb;', '};', '']
    return '\n'.join(lines)


def chunks(definitions):
    parts, current, count = [], [], 0
    for d in definitions:
        if current and count + len(d['fields']) > MAX_REGISTRATIONS:
            parts.append(current)
            current, count = [], 0
        current.append(d)
        count += len(d['fields'])
    if current:
        parts.append(current)
    return parts


def source_text(group, file_name, definitions, classes):
    includes = {'exchange/generated/%s.h' % group}
    for d in definitions:
        for m in d['members']:
            if m.get('owned'):
                includes.add('exchange/generated/%s.h' % classes[m['type']])
    lines = [banner(file_name)] + ['#include "%s"' % i for i in sorted(includes)] + ['']
    for d in definitions:
        where = '%s: %s' % (file_name, d['class'])
        lines.append('void %s::Przepisz()' % d['class'])
        lines.append('{')
        lines += [registration(f, where) for f in d['fields']]
        lines += ['}', '']
        if owns_records(d, classes):
            lines += ['%s::~%s() = default;' % (d['class'], d['class']), '']
    return '\n'.join(lines)


def source_names(group, definitions):
    count = len(chunks(definitions))
    return ['%s.cpp' % group] + ['%s-%d.cpp' % (group, n) for n in range(2, count + 1)]


CATALOGUE_HEADER = '''// Generated by tools/gen_impexp.py; do not edit.
#pragma once

#include "exchange/impexp/ImpExpOb.h"

#include <cstdint>
#include <memory>
#include <vector>

// Visits the members of a record that fields bind, in member order.
class TOdwiedzajacyCzlonkow {
public:
    virtual ~TOdwiedzajacyCzlonkow() = default;
    virtual void Czlonek(const QString& nazwa, QString& wartosc) = 0;
    virtual void Czlonek(const QString& nazwa, int32_t& wartosc) = 0;
    virtual void Czlonek(const QString& nazwa, int64_t& wartosc) = 0;
    virtual void Czlonek(const QString& nazwa, Currency& wartosc) = 0;
    virtual void Czlonek(const QString& nazwa, TDateTime& wartosc) = 0;
    virtual void Czlonek(const QString& nazwa, bool& wartosc) = 0;
};

// One generated definition: its class name, how to make it and how to reach its bound members.
struct TDefinicjaRekordu {
    QString Klasa;
    std::unique_ptr<TImpExpOb> (*Utworz)(bool ADanePaczkaPK);
    void (*Odwiedz)(TImpExpOb& rekord, TOdwiedzajacyCzlonkow& odwiedzajacy);
};

// Every generated definition, in catalogue order.
const std::vector<TDefinicjaRekordu>& DefinicjeRekordow();
'''


def catalogue_source(groups):
    lines = ['// Generated by tools/gen_impexp.py; do not edit.',
             '#include "exchange/generated/tests/RecordCatalogue.h"', '']
    lines += ['#include "exchange/generated/%s.h"' % group for group, _, _ in groups]
    lines += ['', 'namespace {', '', 'template <class T>', 'std::unique_ptr<TImpExpOb> Utworz(bool ADanePaczkaPK)',
              '{', '    return TImpExpOb::MCreate<T>(ADanePaczkaPK);', '}', '']
    for _, _, definitions in groups:
        for d in definitions:
            bound = [m for m in d['members'] if m['type'] in VALUE_TYPES and m.get('inFile', True)]
            lines.append('void Odwiedz%s([[maybe_unused]] TImpExpOb& rekord, [[maybe_unused]] TOdwiedzajacyCzlonkow& o)'
                         % d['class'])
            lines.append('{')
            if bound:
                lines.append('    auto& r = static_cast<%s&>(rekord);' % d['class'])
            lines += ['    o.Czlonek(%s, r.%s);' % (cpp_string(m['name']), m['name']) for m in bound]
            lines += ['}', '']
    lines += ['} // namespace', '', 'const std::vector<TDefinicjaRekordu>& DefinicjeRekordow()', '{',
              '    static const std::vector<TDefinicjaRekordu> definicje{']
    for _, _, definitions in groups:
        for d in definitions:
            lines.append('        {%s, &Utworz<%s>, &Odwiedz%s},' % (cpp_string(d['class']), d['class'], d['class']))
    lines += ['    };', '    return definicje;', '}', '']
    return '\n'.join(lines)


def outputs(groups, out):
    base = os.path.join(out, 'exchange', 'generated')
    library = []
    for group, _, definitions in groups:
        library.append(os.path.join(base, group + '.h'))
        library += [os.path.join(base, name) for name in source_names(group, definitions)]
    tests = [os.path.join(base, 'tests', 'RecordCatalogue.h'), os.path.join(base, 'tests', 'RecordCatalogue.cpp')]
    return library, tests


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def main(argv):
    listing = argv[:1] == ['--list']
    if listing:
        argv = argv[1:]
    if len(argv) != 2:
        sys.exit(__doc__)
    folder, out = argv
    groups = load(folder)
    try:
        classes = check(groups)
    except CatalogueError as error:
        sys.exit('gen_impexp.py: %s' % error)
    if listing:
        library, tests = outputs(groups, out)
        print(','.join(library))
        print(','.join(tests))
        return
    base = os.path.join(out, 'exchange', 'generated')
    for group, file_name, definitions in groups:
        write(os.path.join(base, group + '.h'), header_text(group, file_name, definitions, classes))
        for name, part in zip(source_names(group, definitions), chunks(definitions)):
            write(os.path.join(base, name), source_text(group, file_name, part, classes))
    write(os.path.join(base, 'tests', 'RecordCatalogue.h'), CATALOGUE_HEADER)
    write(os.path.join(base, 'tests', 'RecordCatalogue.cpp'), catalogue_source(groups))


if __name__ == '__main__':
    main(sys.argv[1:])
