#!/usr/bin/env python3
"""Generates the table classes, their flag accessors, the table-definition registry, the catalogue index
and the test schema from the table catalogue (tables/catalogue/*.json).

Usage: gen_tables.py <catalogue folder> <output folder>

Output folder layout: tables/generated/<group>.h|.cpp (the classes of one catalogue file),
tables/generated/Declared.h (classes that only declare fields for their children), Registry.h|.cpp,
RegistryParts.h, FieldFactory.cpp, CatalogueIndex.cpp, IndexParts.h, schema/company.sql (every table) and
schema/system.sql (the tables of the system database's own catalogue file). The registry and the index come in
one part per catalogue file besides: tables/generated/registry/<group>.cpp (the definitions the file's classes use
first) and tables/generated/index/<group>.cpp (the file's classes and flags), so that a change to one catalogue
file rewrites mostly its own parts. Files are rewritten only when their text changes, so that an unchanged
catalogue compiles nothing again.

Hand-written operations live beside the generated classes: a class's entry in specials.json lists in
"members" the declarations the generator puts into the class body, and tables/<group>/<Class>.cpp (the
group is the catalogue file's name without its number) defines them; "memberHeaders" lists the headers
those declarations need. "readOnlyUnless" names, per column,
a switch the constructor reads: the class gets a second constructor that sets the switches before the
fields are bound, and the column is read-only unless its switch is set. "extendedColumns" lists the columns
the constructor adds only when tables::SaKolumnyRozszerzone answers True (left null otherwise);
"readOnlyUnlessExtended" the columns it makes read-only only when that routine answers False. "properties" gives Boolean
properties with their initial values. "from" names, per column, the class whose table definition the column
is created from, or a name listed in definitions.standalone: a definition of that table no class uses as its own.
definitions.tableOf names, per definition, a class whose table gets a definition of its own made from the class's
columns (D_<name>), for a class that reads a definition it shares with classes of other tables.

specials.json's "handWritten" lists the classes that a subsystem above the table objects writes by hand (they
derive from hand-written classes there): their columns make the table's definition and the test schema as any
other class's do, but the generator emits no code for them and the catalogue index does not list them.

A catalogue file's "namespace" puts its classes into that C++ namespace, so that they may share names with the
classes of other files; elsewhere (specials, flags, parents of other files) they are named <namespace>::<class>,
and their table definitions are their own, apart from those of the same tables in other files.

specials.json's "shortNames" gives identifiers that would pass Firebird's 31-byte limit their shorter names.
A table's generator is GEN_<table> or its entry there, for the generated classes, the test schema and (through
the hook AssignTableDefinitionIds fills) every id the database layer takes for the table.
The test schema starts every generator at 10000 (the next id is 10001), so that new rows never get the ids
of predefined rows.

labels.json gives, per table, the titles lists show for its columns (the display labels of the table's definitions);
a column without one shows its name.

A flag of flags.json with a "partner" (another flag of the class on the same column) writes its own bit and then
the partner's opposite bit, so that exactly one of the pair is set after any write.
"""
import json
import os
import re
import sys
from collections import OrderedDict

# How each column code becomes a field: the framework field class CreateFieldFromDefPola makes for the
# definition's data type, that type, its size, and the test schema's column type.
CODES = OrderedDict([
    ('I', ('TmyIF', 'ftInteger', 0, 'INTEGER')),
    ('SI', ('TmySIF', 'ftSmallint', 0, 'SMALLINT')),
    ('I64', ('TmyIF64', 'ftLargeint', 0, 'BIGINT')),
    ('S', ('TmySF', 'ftString', 120, 'VARCHAR(120)')),
    ('WS', ('TmyWSF', 'ftWideString', 120, 'VARCHAR(120) CHARACTER SET UTF8')),
    ('N', ('TmyBCDF', 'ftBCD', 4, 'NUMERIC(18,4)')),
    ('F', ('TmyFF', 'ftFloat', 0, 'DOUBLE PRECISION')),
    ('DT', ('TmyDTF', 'ftDateTime', 0, 'TIMESTAMP')),
    ('M', ('TmyMF', 'ftMemo', 8, 'BLOB SUB_TYPE TEXT')),
    ('B', ('TmyGF', 'ftGraphic', 8, 'BLOB SUB_TYPE BINARY')),
])
FIELD_HEADERS = ['database/vhFields.h']
# tables::CreateSpecField: the one place where a field is made from its definition. The framework keeps
# the alias beside the field; Origin carries the same SQL name for the lookups that read it.
FIELD_FACTORY = '''std::unique_ptr<TField> CreateSpecField(TvhQuery& query, TdefPola& definition, const QString& alias,
                                        const QString& fieldName)
{
    auto field = CreateFieldFromDefPola(&query, definition, alias);
    field->SetFieldName(fieldName);
    field->SetOrigin(GetFieldSqlName(field.get()));
    return field;
}
'''

MAX_IDENTIFIER = 31
SYSTEM_GROUP = 'system-database'
PREDEFINED_IDS = 10000

COLUMN_RE = re.compile(r'^(\S+) (I64|SI|WS|DT|I|S|N|F|M|B)(!?)(?: as (\S+))?(?: alias (\S*))?$')


class Column:
    def __init__(self, text):
        m = COLUMN_RE.match(text)
        if not m:
            raise SystemExit('bad column: ' + text)
        self.name, self.code, ro, member, alias = m.groups()
        self.readonly = ro == '!'
        self.member = member or self.name
        self.alias = alias
        self.field_name = self.name
        self.source = None      # class or standalone definition the column comes from
        self.source_key = None
        self.source_table = None
        self.label = None


class Klass:
    def __init__(self, data, group):
        self.name = data['class']
        self.group = group
        self.ns = group.get('namespace') if group else None
        self.qname = self.ns + '::' + self.name if self.ns else self.name
        self.table = data.get('table')
        self.key = data.get('key')
        self.shown = data.get('shown')
        self.memo = data.get('memo')
        self.alias = data.get('alias')
        self.parent = data.get('parent')
        self.columns = [Column(c) for c in data.get('columns', [])]
        self.declared = []        # members declared but left unset
        self.declares_only = False
        self.readonly = []
        self.writable = []
        self.drop = []
        self.sql_set = None
        self.formats = {}
        self.keep_apostrophe = []
        self.readonly_unless = {}
        self.extended = []
        self.readonly_unless_extended = []
        self.properties = {}
        self.members = []
        self.member_headers = []  # headers the declarations in members need
        self.flags = []
        self.defkey = None
        self.hand_written = False


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def cchars(text):
    return '"%s"' % text.replace('\\', '\\\\').replace('"', '\\"')


def cstr(text):
    return 'QStringLiteral("%s")' % text.replace('\\', '\\\\').replace('"', '\\"')


def load(folder):
    groups = []
    classes = OrderedDict()
    for name in sorted(os.listdir(folder)):
        m = re.match(r'^\d+-(.+)\.json$', name)
        if not m:
            continue
        with open(os.path.join(folder, name), encoding='utf-8') as f:
            data = json.load(f)
        group = {'file': m.group(1), 'name': data['group'], 'title': data['title'], 'classes': [],
                 'namespace': data.get('namespace')}
        for entry in data['classes']:
            k = Klass(entry, group)
            if k.qname in classes:
                raise SystemExit('class twice: ' + k.qname)
            classes[k.qname] = k
            group['classes'].append(k)
        groups.append(group)
    for k in classes.values():
        # A parent of the same namespace is named without it.
        if k.ns and k.parent and k.ns + '::' + k.parent in classes:
            k.parent = k.ns + '::' + k.parent
    with open(os.path.join(folder, 'specials.json'), encoding='utf-8') as f:
        specials = json.load(f)
    with open(os.path.join(folder, 'flags.json'), encoding='utf-8') as f:
        flags = json.load(f)
    with open(os.path.join(folder, 'labels.json'), encoding='utf-8') as f:
        specials['columnLabels'] = json.load(f)['tables']
    return groups, classes, specials, flags


def apply_specials(classes, specials, flags):
    declared = OrderedDict()
    for name, cols in specials.get('declaredClasses', {}).items():
        k = Klass({'class': name}, None)
        k.declared = [Column(c) for c in cols]
        k.declares_only = True
        declared[name] = k
    known = {'from', 'fieldNameFromMember', 'labels', 'readOnly', 'writable', 'drop', 'sqlSet', 'formats',
             'declaresOnly', 'declared', 'declaredLike', 'declaredExcept', 'keepApostrophe', 'readOnlyUnless',
             'properties', 'members', 'memberHeaders', 'extendedColumns', 'readOnlyUnlessExtended'}
    for name, s in specials['classes'].items():
        if name not in classes or not set(s) <= known:
            raise SystemExit('specials of %s: unknown class or entry %s' % (name, sorted(set(s) - known)))
        k = classes[name]
        members = {c.member: c for c in k.columns}
        for member in list(s.get('from', {})) + s.get('fieldNameFromMember', []) + list(s.get('labels', {})) + \
                s.get('readOnly', []) + list(s.get('formats', {})) + s.get('keepApostrophe', []) + \
                list(s.get('readOnlyUnless', {})) + s.get('extendedColumns', []) + \
                s.get('readOnlyUnlessExtended', []):
            if member not in members:
                raise SystemExit('specials of %s: no column %s' % (name, member))
        for member, source in s.get('from', {}).items():
            members[member].source = source
        for member in s.get('fieldNameFromMember', []):
            members[member].field_name = member.upper()
        for member, label in s.get('labels', {}).items():
            members[member].label = label
        k.readonly = s.get('readOnly', [])
        k.writable = s.get('writable', [])
        k.drop = s.get('drop', [])
        k.sql_set = s.get('sqlSet')
        k.formats = s.get('formats', {})
        k.keep_apostrophe = s.get('keepApostrophe', [])
        k.readonly_unless = s.get('readOnlyUnless', {})
        k.extended = s.get('extendedColumns', [])
        k.readonly_unless_extended = s.get('readOnlyUnlessExtended', [])
        k.properties = s.get('properties', {})
        k.members = s.get('members', [])
        k.member_headers = s.get('memberHeaders', [])
        for member in k.keep_apostrophe:
            if members[member].code not in ('S', 'WS'):
                raise SystemExit('specials of %s: %s is no text column' % (name, member))
        k.declares_only = s.get('declaresOnly', False)
        k.declared = [Column(c) for c in s.get('declared', [])]
        if 'declaredLike' in s:
            like = classes[s['declaredLike']]
            have = {c.member for c in k.columns}
            k.declared = [c for c in like.columns
                          if c.member not in have and c.member not in s.get('declaredExcept', [])]
    for f in flags:
        classes[f['class']].flags.append(f)
    for name in specials.get('handWritten', []):
        if name not in classes or name in specials['classes'] or classes[name].flags:
            raise SystemExit('handWritten %s: unknown class, or one with specials or flags' % name)
        classes[name].hand_written = True
    for k in classes.values():
        if k.parent in classes and classes[k.parent].hand_written:
            raise SystemExit('%s: its parent %s is written by hand' % (k.qname, k.parent))
    return declared


def identifier(file):
    """A catalogue file's name as part of a C++ identifier."""
    return re.sub(r'[^A-Za-z0-9]+', '_', file)


def part_name(prefix, file):
    """The object through which a generated part of a catalogue file is reached: prefix + the file's name."""
    return prefix + ''.join(word.capitalize() for word in re.split(r'[^A-Za-z0-9]+', file))


def generated(group):
    """The classes of a catalogue file that the generator writes."""
    return [k for k in group['classes'] if not k.hand_written]


def ancestors(k, every):
    chain = []
    while k.parent:
        k = every[k.parent]
        chain.append(k)
    return chain


def member_owner(k, member, every):
    """The class (k or an ancestor) that declares the public field named member."""
    found = None
    for a in [k] + ancestors(k, every):
        if any(c.member == member for c in own_members(a)):
            found = a
    return found


def own_members(k):
    """Columns whose public fields the class declares itself (first occurrence of each member)."""
    seen = set()
    result = []
    for c in k.columns + k.declared:
        if c.member not in seen:
            seen.add(c.member)
            result.append(c)
    return result


def declared_members(k, every):
    inherited = set()
    for a in ancestors(k, every):
        inherited |= {c.member for c in own_members(a)}
    return [c for c in own_members(k) if c.member not in inherited]


def created_columns(k):
    return [] if k.declares_only else k.columns


def assign_definitions(classes, specials):
    own = set(specials['definitions']['own'])
    shared = {}
    for group in specials['definitions']['shared']:
        for name in group:
            shared[name] = group[0]
    for k in classes.values():
        if k.qname in own:
            k.defkey = 'C_' + k.qname
        elif k.qname in shared:
            k.defkey = 'C_' + shared[k.qname]
        elif k.table:
            k.defkey = 'T_' + (k.ns + '_' if k.ns else '') + k.table.upper()
    for k in classes.values():
        if k.defkey is None:
            p = k
            while p.defkey is None and p.parent and p.parent in classes:
                p = classes[p.parent]
            k.defkey = p.defkey or 'C_' + k.qname.replace('::', '_')
    standalone = specials['definitions'].get('standalone', {})
    for k in classes.values():
        for c in k.columns:
            if not c.source:
                continue
            if c.source in classes:
                c.source_key, c.source_table = classes[c.source].defkey, classes[c.source].table
            elif c.source in standalone:
                c.source_key, c.source_table = 'D_' + c.source, standalone[c.source]
            else:
                raise SystemExit('%s.%s: no definition %s' % (k.name, c.member, c.source))


def build_definitions(classes, specials):
    """Ordered column lists per definition key, each column once with its code; per key, the catalogue file
    whose class first used the definition (None for the definitions.tableOf ones)."""
    defs = OrderedDict()
    tables = {}
    origins = {}
    problems = []

    def add(defkey, column, table_hint, origin):
        d = defs.setdefault(defkey, OrderedDict())
        tables.setdefault(defkey, table_hint)
        origins.setdefault(defkey, origin)
        up = column.name.upper()
        if up in d and d[up][1] != column.code:
            problems.append('%s.%s: %s and %s' % (defkey, column.name, d[up][1], column.code))
            return
        d.setdefault(up, (column.name, column.code))

    for k in classes.values():
        for c in created_columns(k):
            if c.source:
                add(c.source_key, c, c.source_table, k.group['file'])
            else:
                add(k.defkey, c, k.table, k.group['file'])
        if k.defkey not in defs:
            defs[k.defkey] = OrderedDict()
            tables[k.defkey] = k.table
            origins[k.defkey] = k.group['file']
    for name, owner in specials['definitions'].get('tableOf', {}).items():
        if owner not in classes:
            raise SystemExit('definitions.tableOf %s: no class %s' % (name, owner))
        for c in classes[owner].columns:
            add('D_' + name, c, classes[owner].table, None)
    return defs, tables, origins, problems


def schema_tables(classes):
    """Per base table: its columns (own-definition columns of every class of the table), its key."""
    result = OrderedDict()
    for k in classes.values():
        if not k.table or k.declares_only:
            continue
        up = k.table.upper()
        t = result.setdefault(up, {'columns': OrderedDict(), 'key': None, 'view': up.endswith('_VIEW')})
        if k.key and t['key'] is None:
            t['key'] = [c.upper() for c in k.key.split(';') if c]
        for c in k.columns:
            # A column renamed at once is a joined column of another table.
            if c.field_name != c.name:
                continue
            t['columns'].setdefault(c.name.upper(), c.code)
    for k in classes.values():
        # Columns a derived class adds from its parent's definition belong to the parent's table.
        if k.table or not k.parent:
            continue
        base = k
        while base.parent and not base.table:
            base = classes[base.parent]
        if base.table:
            t = result[base.table.upper()]
            for c in k.columns:
                if c.field_name == c.name:
                    t['columns'].setdefault(c.name.upper(), c.code)
    return result


def inherited_columns(gen, classes, tables_):
    """A class with a table of its own that derives from a class with fields keeps the parent's fields it does
    not drop or replace: its table has their columns too."""
    for k in classes.values():
        if not k.table or not k.parent or k.declares_only:
            continue
        codes = {}
        for a in [k] + ancestors(k, gen.every):
            for c in created_columns(a):
                if c.field_name == c.name:
                    codes.setdefault(c.name.upper(), c.code)
        columns = tables_[k.table.upper()]['columns']
        for name in gen.fields_of(k):
            if name in codes:
                columns.setdefault(name, codes[name])
    return tables_


class Gen:
    def __init__(self, groups, classes, declared, specials):
        self.groups = groups
        self.classes = classes
        self.declared = declared
        self.every = OrderedDict(list(declared.items()) + list(classes.items()))
        self.short = specials.get('shortNames', {})
        self.labels = specials.get('columnLabels', {})
        # specials.json's "getTextEvents" (beside "classes"): per class, the hand-written members the
        # constructor attaches as display-text events of its fields (field member -> method).
        self.get_text = specials.get('getTextEvents', {})

    def short_name(self, name):
        return self.short.get(name.upper(), name)

    def var(self, defkey):
        return 'DefId_' + defkey

    def fields_of(self, k):
        """Final field names of an object of class k (FieldName, upper-cased) with their members."""
        names = OrderedDict()
        for a in reversed([k] + ancestors(k, self.every)):
            for m in a.drop:
                names = OrderedDict((n, v) for n, v in names.items() if v != m)
            for c in created_columns(a):
                owner = member_owner(a, c.member, self.every)
                if owner is not a:
                    names = OrderedDict((n, v) for n, v in names.items() if v != c.member)
                if c.field_name.upper() in names:
                    raise SystemExit('%s: field name %s twice' % (k.name, c.field_name))
                names[c.field_name.upper()] = c.member
        return names

    def table_of(self, k):
        for a in [k] + ancestors(k, self.every):
            if a.table is not None or a.key is not None:
                return a.table
        return None

    def key_of(self, k):
        for a in [k] + ancestors(k, self.every):
            if a.table is not None or a.key is not None:
                return a.key
        return None

    def editable_problem(self, k):
        table = self.table_of(k)
        if not table:
            return 'nie ma tabeli'
        key = self.key_of(k)
        if not key:
            return 'nie ma klucza'
        fields = self.fields_of(k)
        missing = [c for c in key.split(';') if c.upper() not in fields]
        if missing:
            return 'klucz ' + ';'.join(self.short_name(c) for c in missing) + ' nie ma pola'
        return None

    def generator_of(self, table):
        """The generator of a table's ids: GEN_<table>, or the shorter name shortNames gives it."""
        name = 'GEN_' + table.upper()
        return self.short.get(name, name)

    def short_generators(self):
        """(table, generator) of every table whose generator name was shortened."""
        return [(name[4:], short) for name, short in self.short.items() if name.startswith('GEN_')]

    # ---- headers

    def header(self, group):
        out = ['// Generated from the table catalogue; do not edit.', '#pragma once', '',
               '#include "database/vhQuery.h"', '']
        includes = set()
        for k in group['classes']:
            if k.parent and k.parent in self.classes and self.classes[k.parent].group is not group:
                includes.add(self.classes[k.parent].group['file'])
            if k.parent in self.declared:
                includes.add('Declared')
        for inc in sorted(includes):
            out.append('#include "tables/generated/%s.h"' % inc)
        if includes:
            out.append('')
        out += self.member_header_includes(group)
        for cls in sorted({v[0] for v in CODES.values()}):
            out.append('class %s;' % cls)
        out.append('')
        if group['namespace']:
            out += ['namespace %s {' % group['namespace'], '']
        for k in generated(group):
            out += self.class_decl(k)
        if group['namespace']:
            out += ['} // namespace %s' % group['namespace'], '']
        return '\n'.join(out) + '\n'

    def class_decl(self, k):
        base = k.parent or 'TvhQuery'
        out = ['class %s : public %s {' % (k.name, base), 'public:']
        if k.qname in self.declared:
            out.append('    using TvhQuery::TvhQuery;')
        else:
            out.append('    explicit %s(QObject* AOwner = nullptr);' % k.name)
        switches = self.switches(k)
        if switches:
            out.append('    // Sets the switches the constructor reads before it binds the fields.')
            out.append('    %s(QObject* AOwner, %s);' % (k.name, ', '.join('bool A' + w for w in switches)))
        if self.needs_editable_override(k):
            out.append('    void CreateEditable(TvhTransaction* EditTransaction, bool WithUpDate, bool WithSelectRow, '
                       'bool WithRefresh) override;')
        for c in declared_members(k, self.every):
            out.append('    %s* %s = nullptr;' % (CODES[c.code][0], c.member))
        for f in k.flags:
            out.append('    bool %s() const;' % f['property'])
            if not f.get('readOnly'):
                out.append('    void Set%s(bool value);' % f['property'])
        for prop in k.properties:
            out.append('    bool %s() const { return F%s; }' % (prop, prop))
            out.append('    void Set%s(bool value) { F%s = value; }' % (prop, prop))
        out += ['    ' + m for m in k.members]
        private = ['    bool %s = false;' % w for w in switches]
        private += ['    bool F%s = %s;' % (p, 'true' if v else 'false') for p, v in k.properties.items()]
        if private:
            out += ['', 'private:'] + private
        out += ['};', '']
        return out

    def member_header_includes(self, group):
        headers = sorted({h for k in group['classes'] for h in k.member_headers})
        return ['#include "%s"' % h for h in headers] + ([''] if headers else [])

    def switches(self, k):
        return list(OrderedDict.fromkeys(k.readonly_unless.values()))

    def needs_editable_override(self, k):
        if k.qname in self.declared:
            return False
        if self.editable_problem(k):
            return True
        parent = self.classes.get(k.parent) if k.parent else None
        return parent is not None and self.needs_editable_override(parent)

    def declared_header(self):
        out = ['// Generated from the table catalogue; do not edit.', '#pragma once', '',
               '#include "database/vhQuery.h"', '']
        for cls in sorted({v[0] for v in CODES.values()}):
            out.append('class %s;' % cls)
        out.append('')
        for k in self.declared.values():
            out += self.class_decl(k)
        return '\n'.join(out) + '\n'

    # ---- sources

    def source(self, group):
        out = ['// Generated from the table catalogue; do not edit.',
               '#include "tables/generated/%s.h"' % group['file'], '',
               '#include "tables/TableObject.h"', '#include "tables/generated/Registry.h"']
        if any(k.extended or k.readonly_unless_extended for k in group['classes']):
            out.append('#include "tables/KonfigHooks.h"')
        out += ['#include "%s"' % h for h in FIELD_HEADERS]
        out += ['', '#include <iterator>', '']
        if group['namespace']:
            out += ['namespace %s {' % group['namespace'], '']
        out += ['namespace {', '']
        for k in generated(group):
            out += self.field_specs(k)
        out += ['} // namespace', '']
        for k in generated(group):
            out += self.constructor(k)
            out += self.editable(k)
            out += self.flag_accessors(k)
        if group['namespace']:
            out += ['} // namespace %s' % group['namespace'], '']
        return '\n'.join(out) + '\n'

    def field_specs(self, k):
        columns = created_columns(k)
        out = []
        if columns:
            out.append('const tables::TFieldSpec kFields%s[] = {' % k.name)
            for c in columns:
                alias = c.alias if c.alias is not None else k.alias
                out.append('    {%s, %s, %s, %s, %s, %s},' % (
                    cchars(c.name), cchars(c.field_name) if c.field_name != c.name else 'nullptr',
                    cchars(alias) if alias is not None else 'nullptr',
                    '&tables::' + self.var(c.source_key) if c.source else 'nullptr',
                    cchars(c.label) if c.label else 'nullptr',
                    'true' if c.readonly or c.member in k.readonly else 'false'))
            out += ['};', '']
        return out

    def constructor(self, k):
        base = k.parent or 'TvhQuery'
        columns = created_columns(k)
        switches = self.switches(k)
        if switches:
            out = ['%s::%s(QObject* AOwner) : %s(AOwner, %s) {}' % (k.name, k.name, k.name,
                                                                 ', '.join('false' for _ in switches)), '',
                   '%s::%s(QObject* AOwner, %s)' % (k.name, k.name, ', '.join('bool A' + w for w in switches)),
                   '    : %s(AOwner), %s' % (base, ', '.join('%s(A%s)' % (w, w) for w in switches)), '{']
        else:
            out = ['%s::%s(QObject* AOwner) : %s(AOwner)' % (k.name, k.name, base), '{']
        if k.table is not None:
            out.append('    SetPrimaryTableName(%s);' % cstr(k.table))
        if k.key is not None:
            out.append('    SetIdColumns(%s);' % cstr(';'.join(self.short_name(c) for c in k.key.split(';'))))
        if k.shown:
            out.append('    SetColumnShowEdWindowOpen(%s);' % cstr(k.shown))
        if k.memo:
            out.append('    SetMemoFieldsStr(%s);' % cstr(k.memo))
        for member in k.drop:
            out.append('    tables::DropField(*this, %s);' % member)
        replaced = {x.member for x in self.created_by_ancestors(k)}
        for c in columns:
            if member_owner(k, c.member, self.every) is not k and c.member in replaced:
                out.append('    tables::DropField(*this, %s);' % c.member)
        if columns and k.extended:
            # Runs of columns in order; a run of extended columns is added only when the routine answers True.
            out.append('    TField* fields[std::size(kFields%s)] = {};' % k.name)
            start = 0
            for i in range(1, len(columns) + 1):
                if i < len(columns) and (columns[i].member in k.extended) == (columns[start].member in k.extended):
                    continue
                call = 'tables::AddFields(*this, tables::%s, kFields%s + %d, %d, fields + %d);' % (
                    self.var(k.defkey), k.name, start, i - start, start)
                if columns[start].member in k.extended:
                    out.append('    if (tables::SaKolumnyRozszerzone())')
                    out.append('        ' + call)
                else:
                    out.append('    ' + call)
                start = i
        elif columns:
            out.append('    TField* fields[std::size(kFields%s)];' % k.name)
            out.append('    tables::AddFields(*this, tables::%s, kFields%s, fields);' % (self.var(k.defkey), k.name))
        if columns:
            for i, c in enumerate(columns):
                out.append('    %s = static_cast<%s*>(fields[%d]);' % (c.member, CODES[c.code][0], i))
        out += self.get_text_events(k)
        for member, fmt in k.formats.items():
            out.append('    %s->SetDisplayFormat(%s);' % (member, cstr(fmt)))
            out.append('    %s->SetEditFormat(%s);' % (member, cstr(fmt)))
        for member in k.writable:
            out.append('    %s->SetReadOnly(false);' % member)
        for member in k.keep_apostrophe:
            out.append('    %s->SetNieZmieniajApostrofu(true);' % member)
        for member, switch in k.readonly_unless.items():
            out.append('    %s->SetReadOnly(!%s);' % (member, switch))
        for member in k.readonly_unless_extended:
            out.append('    %s->SetReadOnly(!tables::SaKolumnyRozszerzone());' % member)
        if k.sql_set:
            # select, from, then optionally the program condition and the order.
            select, from_, where, order = (k.sql_set + ['', ''])[:4]
            args = [cstr(select), cstr(from_), cstr(where) if where else 'QString()']
            if order:
                args += ['QString()', 'QString()', cstr(order)]
            out.append('    SqlSet(%s);' % ', '.join(args))
        out += ['}', '']
        return out

    def get_text_events(self, k):
        event = '    %s->OnGetText = [this](TField* Sender, QString& Text, bool DisplayText) { %s(Sender, Text, DisplayText); };'
        return [event % (member, method) for member, method in self.get_text.get(k.qname, {}).items()]

    def created_by_ancestors(self, k):
        result = []
        for a in ancestors(k, self.every):
            result += created_columns(a)
        return result

    def editable(self, k):
        if not self.needs_editable_override(k):
            return []
        problem = self.editable_problem(k)
        if problem:
            return ['void %s::CreateEditable(TvhTransaction*, bool, bool, bool)' % k.name, '{',
                    '    tables::RefuseEditable(%s, %s);' % (cstr(k.qname), cstr(problem)), '}', '']
        # A class derived from a refusing one edits again as any other.
        return ['void %s::CreateEditable(TvhTransaction* EditTransaction, bool WithUpDate, bool WithSelectRow, '
                'bool WithRefresh)' % k.name, '{',
                '    TvhQuery::CreateEditable(EditTransaction, WithUpDate, WithSelectRow, WithRefresh);', '}', '']

    def flag_member(self, k, column):
        for a in [k] + ancestors(k, self.every):
            for c in own_members(a):
                if c.name.upper() == column.upper():
                    return c.member
        raise SystemExit('%s: no field for flag column %s' % (k.name, column))

    def flag_accessors(self, k):
        out = []
        for f in k.flags:
            member = self.flag_member(k, f['column'])
            out.append('bool %s::%s() const { return tables::FlagOf(%s, %s); }' % (k.name, f['property'], member,
                                                                                  f['mask']))
            if f.get('partner'):
                out += self.partner_setter(k, f, member)
            elif not f.get('readOnly'):
                out.append('void %s::Set%s(bool value) { tables::SetFlag(%s, %s, value); }' % (
                    k.name, f['property'], member, f['mask']))
        if out:
            out.append('')
        return out

    def partner_setter(self, k, f, member):
        # Two flags that exclude each other: a write sets one bit of the pair and clears the other.
        partner = next((p for p in k.flags if p['property'] == f['partner']), None)
        if partner is None or partner['column'] != f['column']:
            raise SystemExit('%s.%s: no partner flag %s on its column' % (k.name, f['property'], f['partner']))
        return ['void %s::Set%s(bool value)' % (k.name, f['property']), '{',
                '    tables::SetFlag(%s, %s, value);' % (member, f['mask']),
                '    tables::SetFlag(%s, %s, !value);' % (member, partner['mask']), '}']

    def partner_mask(self, k, f):
        if not f.get('partner'):
            return ''
        return ', ' + next(p['mask'] for p in k.flags if p['property'] == f['partner'])

    # ---- registry

    def registry(self, defs, tables, origins):
        """Registry.h, RegistryParts.h, one part per catalogue file (the definitions its classes use first) and
        Registry.cpp: the definitions.tableOf part, the shortened generator names and the calls over every part.
        Returns the texts by file name."""
        h = ['// Generated from the table catalogue; do not edit.', '#pragma once', '', '#include <cstdint>', '',
             'namespace tables {', '',
             '// Table-definition ids of the table classes; -1 until AssignTableDefinitionIds.']
        for defkey in defs:
            h.append('extern int32_t %s;' % self.var(defkey))
        h += ['', '// Registers every definition once, then (again) gives each id variable its definition; hands the',
              '// database layer the generator names that were shortened.',
              'void AssignTableDefinitionIds();',
              '// Sets every id variable back to -1, so that constructing a table class fails.',
              'void ClearTableDefinitionIds();', '// How many table definitions the catalogue has.',
              'int DefinitionCount();', '', '} // namespace tables', '']
        shares = OrderedDict((g['file'], OrderedDict()) for g in self.groups)
        table_of = OrderedDict()
        for defkey, cols in defs.items():
            (shares[origins[defkey]] if origins[defkey] else table_of)[defkey] = cols
        files = OrderedDict([('Registry.h', '\n'.join(h))])
        files['RegistryParts.h'] = '\n'.join(
            ['// Generated from the table catalogue; do not edit.', '#pragma once', '',
             '#include "tables/TableObject.h"', '', 'namespace tables {', '',
             '// The definitions of the registry by the catalogue file whose classes use them first.'] +
            ['extern const TDefinitionPart %s;' % part_name('kRegistry', f) for f in shares] +
            ['', '} // namespace tables', ''])
        for f, share in shares.items():
            ids, body, init = self.definition_part(share, tables, 'registry_' + identifier(f))
            files['registry/%s.cpp' % f] = '\n'.join(
                ['// Generated from the table catalogue; do not edit.', '#include "tables/generated/RegistryParts.h"',
                 '', '#include "tables/generated/Registry.h"', '', 'namespace tables {', ''] + ids + body +
                ['const TDefinitionPart %s%s;' % (part_name('kRegistry', f), init), '', '} // namespace tables', ''])
        ids, body, init = self.definition_part(table_of, tables, 'registry_table_of')
        c = ['// Generated from the table catalogue; do not edit.', '#include "tables/generated/Registry.h"', '',
             '#include "database/vhGetGenerator.h"', '#include "tables/generated/RegistryParts.h"', '',
             '#include <array>', '', 'namespace tables {', ''] + ids + body
        c += ['namespace {', '', '// Definitions made from the columns of a class whose own definition other tables share.',
              'const TDefinitionPart kTableOf%s;' % init, '',
              '// Every part, in the order its definitions register.', 'const TDefinitionPart* const kRegistryParts[] = {']
        c += ['    &%s,' % part_name('kRegistry', f) for f in shares] + ['    &kTableOf,', '};', '']
        c += ['struct TShortGenerator {', '    const char* Table;', '    const char* Generator;', '};', '',
              '// Tables whose generator "GEN_" + name would pass the identifier limit.']
        gens = self.short_generators()
        c.append('const std::array<TShortGenerator, %d> kShortGenerators{{' % len(gens))
        c += ['    {"%s", "%s"},' % pair for pair in gens]
        c += ['}};', '']
        c += ['QString ShortGeneratorName(const QString& table)', '{',
              '    for (const TShortGenerator& entry : kShortGenerators)',
              '        if (table.compare(QLatin1String(entry.Table), Qt::CaseInsensitive) == 0)',
              '            return QString::fromLatin1(entry.Generator);', '    return QString();', '}', '',
              '} // namespace', '',
              'void AssignTableDefinitionIds()', '{',
              '    AssignDefinitionIds(kRegistryParts);',
              '    vhGetGenerator::ShortGeneratorName = ShortGeneratorName;', '}', '',
              'void ClearTableDefinitionIds()', '{', '    for (const TDefinitionPart* part : kRegistryParts)',
              '        for (const TDefinition& definition : part->Definitions)', '            *definition.Id = -1;',
              '}', '',
              'int DefinitionCount()', '{', '    int count = 0;', '    for (const TDefinitionPart* part : kRegistryParts)',
              '        count += int(part->Definitions.size());', '    return count;', '}', '',
              '} // namespace tables', '']
        files['Registry.cpp'] = '\n'.join(c)
        return files

    def definition_part(self, defs, tables, scope):
        """A run of definitions: the lines defining their id variables, the lines of their columns, definitions
        and labels in a file-local namespace scope, and the initializer of their TDefinitionPart."""
        ids = ['int32_t %s = -1;' % self.var(defkey) for defkey in defs]
        columns, definitions, labelled = [], [], []
        for defkey, cols in defs.items():
            table = tables.get(defkey) or defkey[2:]
            # A definition that classes of several tables share, or one without a table, qualifies nothing.
            owners = {k.table.upper() if k.table else None for k in self.classes.values() if k.defkey == defkey}
            alias = table.upper() if len(owners) == 1 and None not in owners else ''
            definitions.append('    {"%s", "%s", %d, %d, &%s},'
                               % (table.upper(), alias, len(columns), len(cols), self.var(defkey)))
            labels = self.labels.get(table.upper(), {})
            for name, code in cols.values():
                columns.append('    {"%s", %s, %d},' % (name, CODES[code][1], CODES[code][2]))
                if labels.get(name.upper()):
                    labelled.append('    {&%s, "%s", %s},' % (self.var(defkey), name, cchars(labels[name.upper()])))
        body = ['namespace {', '', 'namespace %s {' % scope, '']
        spans = []
        for kind, name, rows in (('TDefinition', 'kDefinitions', definitions),
                                 ('TDefinitionColumn', 'kColumns', columns), ('TColumnLabel', 'kLabels', labelled)):
            if rows:
                body += ['const %s %s[] = {' % (kind, name)] + rows + ['};', '']
                spans.append('%s::%s' % (scope, name))
            else:
                spans.append('{}')
        body += ['} // namespace %s' % scope, '', '} // namespace', '']
        return (ids + [''] if ids else []), body, '{%s}' % ', '.join(spans)

    # ---- catalogue index

    def index(self):
        """IndexParts.h, one part per catalogue file (its classes and flags) and CatalogueIndex.cpp, which joins
        them. Returns the texts by file name."""
        files = OrderedDict()
        files['IndexParts.h'] = '\n'.join(
            ['// Generated from the table catalogue; do not edit.', '#pragma once', '',
             '#include "tables/CatalogueIndex.h"', '', '#include <span>', '', 'namespace tables {', '',
             '// The classes and flags of one catalogue file.', 'struct TCatalogueIndexPart {',
             '    std::span<const TCatalogueClass> Classes;', '    std::span<const TCatalogueFlag> Flags;', '};', ''] +
            ['extern const TCatalogueIndexPart %s;' % part_name('kIndex', g['file']) for g in self.groups] +
            ['', '} // namespace tables', ''])
        for g in self.groups:
            files['index/%s.cpp' % g['file']] = self.index_part(g)
        out = ['// Generated from the table catalogue; do not edit.', '#include "tables/CatalogueIndex.h"', '',
               '#include "tables/generated/IndexParts.h"', '', '#include <vector>', '', 'namespace tables {', '',
               'namespace {', '', 'const TCatalogueGroup kGroups[] = {']
        for g in self.groups:
            cols = sum(len(k.columns) for k in g['classes'])
            readonly = sum(c.readonly for k in g['classes'] for c in k.columns)
            out.append('    {"%s", %d, %d, %d},' % (g['name'], len(g['classes']), cols, readonly))
        out += ['};', '', 'const TCatalogueIndexPart* const kIndexParts[] = {']
        out += ['    &%s,' % part_name('kIndex', g['file']) for g in self.groups]
        out += ['};', '', '// The rows of every part, in catalogue order.', 'template <typename T>',
                'std::vector<T> Joined(std::span<const T> TCatalogueIndexPart::*rows)', '{',
                '    std::vector<T> all;', '    for (const TCatalogueIndexPart* part : kIndexParts)',
                '        all.insert(all.end(), (part->*rows).begin(), (part->*rows).end());', '    return all;', '}',
                '', '} // namespace', '',
                'std::span<const TCatalogueClass> CatalogueClasses()', '{',
                '    static const std::vector<TCatalogueClass> classes = Joined(&TCatalogueIndexPart::Classes);',
                '    return classes;', '}', '',
                'std::span<const TCatalogueGroup> CatalogueGroups() { return kGroups; }', '',
                'std::span<const TCatalogueFlag> CatalogueFlags()', '{',
                '    static const std::vector<TCatalogueFlag> flags = Joined(&TCatalogueIndexPart::Flags);',
                '    return flags;', '}', '', '} // namespace tables', '']
        files['CatalogueIndex.cpp'] = '\n'.join(out)
        return files

    def index_part(self, g):
        scope = 'index_' + identifier(g['file'])
        classes, flags = [], []
        for k in generated(g):
            problem = self.editable_problem(k)
            classes.append('    {"%s", "%s", "%s", "%s", %s, &%s, [](QObject* owner) -> TvhQuery* { return new %s(owner); }},'
                           % (k.qname, g['name'], (self.table_of(k) or ''),
                              ';'.join(self.short_name(c) for c in (self.key_of(k) or '').split(';') if c),
                              'true' if problem is None else 'false', self.var(k.defkey), k.qname))
            for f in k.flags:
                setter = ('[](TvhQuery& q, bool v) { static_cast<%s&>(q).Set%s(v); }' % (k.qname, f['property'])
                          if not f.get('readOnly') else 'nullptr')
                flags.append('    {"%s", "%s", "%s", %s, [](const TvhQuery& q) { return static_cast<const %s&>(q).%s(); }, %s%s},'
                             % (k.qname, f['property'], self.flag_member(k, f['column']), f['mask'], k.qname,
                                f['property'], setter, self.partner_mask(k, f)))
        out = ['// Generated from the table catalogue; do not edit.', '#include "tables/generated/IndexParts.h"', '',
               '#include "tables/generated/Registry.h"', '#include "tables/generated/%s.h"' % g['file'], '',
               'namespace tables {', '', 'namespace {', '', 'namespace %s {' % scope, '']
        spans = []
        for kind, name, rows in (('TCatalogueClass', 'kClasses', classes), ('TCatalogueFlag', 'kFlags', flags)):
            if rows:
                out += ['const %s %s[] = {' % (kind, name)] + rows + ['};', '']
                spans.append('%s::%s' % (scope, name))
            else:
                spans.append('{}')
        out += ['} // namespace %s' % scope, '', '} // namespace', '',
                'const TCatalogueIndexPart %s{%s};' % (part_name('kIndex', g['file']), ', '.join(spans)), '',
                '} // namespace tables', '']
        return '\n'.join(out)

    # ---- schema

    def schema(self, tables_, title='company', constraints=True):
        out = ['-- Test schema of the %s database, generated from the table catalogue.' % title,
               '']
        grants = []
        for name, t in tables_.items():
            cols = OrderedDict(t['columns'])
            for kc in (t['key'] or []):
                cols.setdefault(kc, 'I')
            if t['view']:
                names = [self.short_name(c) for c in cols]
                exprs = ['CAST(NULL AS %s)' % CODES[code][3] for code in cols.values()]
                out.append('CREATE VIEW %s (%s) AS SELECT %s FROM RDB$DATABASE WHERE 1 = 0;' % (
                    name, ', '.join(names), ', '.join(exprs)))
                grants.append('GRANT SELECT ON %s TO PUBLIC;' % name)
                continue
            lines = []
            key = t['key'] or []
            for col, code in cols.items():
                lines.append('  %s %s%s' % (self.short_name(col), CODES[code][3], ' NOT NULL' if col in key else ''))
            if key:
                pk = 'PK_' + name
                pk = pk if len(pk) <= MAX_IDENTIFIER else None
                lines.append('  %sPRIMARY KEY (%s)' % ('CONSTRAINT %s ' % pk if pk else '',
                                                      ', '.join(self.short_name(c) for c in key)))
            out.append('CREATE TABLE %s (\n%s\n);' % (name, ',\n'.join(lines)))
            gen = self.generator_of(name)
            # Ids up to PREDEFINED_IDS belong to predefined rows, which the edit windows refuse to delete.
            out.append('CREATE GENERATOR %s START WITH %d;' % (gen, PREDEFINED_IDS))
            grants.append('GRANT ALL ON %s TO PUBLIC;' % name)
            grants.append('GRANT USAGE ON GENERATOR %s TO PUBLIC;' % gen)
        names = list(tables_) + [self.generator_of(n) for n, t in tables_.items() if not t['view']]
        names += [self.short_name(c) for t in tables_.values() for c in list(t['columns']) + (t['key'] or [])]
        for name in names:
            if len(name.encode('utf-8')) > MAX_IDENTIFIER:
                raise SystemExit('identifier too long: ' + name)
        if not constraints:
            return '\n'.join(out + [''] + grants) + '\n'
        out += ['', '-- Constraints the database error translation names.',
                'CREATE UNIQUE INDEX MK_RAPORTRB_NAZWA ON RAPORTRB (NAZWA);',
                'ALTER TABLE RAPORTRB ADD CONSTRAINT FK_RAPORTRB_FOLDER FOREIGN KEY (ID_RAPORTFOLDERRB) '
                'REFERENCES RAPORTFOLDERRB (ID_RAPORTFOLDERRB);',
                'ALTER TABLE KONTRAH ADD CONSTRAINT FK_KONTRAH_RAPORTRB FOREIGN KEY (ID_RAPORTRB) '
                'REFERENCES RAPORTRB (ID_RAPORTRB);',
                # A recipient's other id is NULL, and a unique index lets NULLs repeat: compare them as 0.
                'CREATE UNIQUE INDEX MK_SERWERRBUZYT_OPERATOR ON SERWERRBUZYT COMPUTED BY (ID_SERWERRB || \'/\' || '
                'COALESCE(ID_UZYTKOWNIK, 0) || \'/\' || COALESCE(ID_OSOBAKONTRAH, 0));',
                # Two workstations creating one numbering series at once: the second waits for the first's row.
                # The parts are joined by a character no mark holds, so two different keys never read alike.
                'CREATE UNIQUE INDEX MK_NUMERACJA_SERIA ON NUMERACJA COMPUTED BY (' + " || ASCII_CHAR(1) || ".join(
                    ['COALESCE(%s, %s)' % (c, "''" if c.startswith('DODOZNNR') else '0') for c in (
                        'ID_TABELI1', 'ID_TABELI2', 'ID_TABELI3', 'ID_ROKOBR', 'ID_MIESOBR', 'ID_GRUPADOK', 'ID_SPISDOK',
                        'ID_UZYTKOWNIK', 'DODOZNNR', 'DODOZNNR2', 'ID_AKWIZYTOR', 'ID_RAPORTKBI', 'ID_MSCWYSTDOK',
                        'ROKKAL', 'NREWIDENCJI')]) + ');',
                '-- The route joins of contractors read whether a contractor is on a route.',
                'ALTER TABLE WYSTKTRWTRASIE ADD JEST COMPUTED BY (CAST(1 AS SMALLINT));', '']
        out += grants
        return '\n'.join(out) + '\n'


def field_factory():
    out = ['// Generated from the table catalogue; do not edit.', '#include "tables/TableObject.h"', '',
           '#include "database/DefFields.h"', '#include "database/vhQuery.h"']
    out += ['#include "%s"' % h for h in FIELD_HEADERS]
    out += ['', 'namespace tables {', '', FIELD_FACTORY, '} // namespace tables', '']
    return '\n'.join(out)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    folder, outdir = sys.argv[1], sys.argv[2]
    groups, classes, specials, flags = load(folder)
    declared = apply_specials(classes, specials, flags)
    every = OrderedDict(list(declared.items()) + list(classes.items()))
    assign_definitions(every, specials)
    defs, tables, origins, problems = build_definitions(classes, specials)
    if problems:
        raise SystemExit('columns with two codes in one definition:\n' + '\n'.join(problems))
    for k in classes.values():
        written = os.path.join(folder, os.pardir, k.group['file'], k.name + '.cpp')
        if k.members and not os.path.exists(written):
            raise SystemExit('%s declares members but %s is missing' % (k.name, os.path.normpath(written)))
    gen = Gen(groups, classes, declared, specials)
    write_if_changed(os.path.join(outdir, 'tables/generated/Declared.h'), gen.declared_header())
    write_if_changed(os.path.join(outdir, 'tables/generated/FieldFactory.cpp'), field_factory())
    for k in classes.values():
        gen.fields_of(k)
    for g in groups:
        write_if_changed(os.path.join(outdir, 'tables/generated/%s.h' % g['file']), gen.header(g))
        write_if_changed(os.path.join(outdir, 'tables/generated/%s.cpp' % g['file']), gen.source(g))
    for name, text in list(gen.registry(defs, tables, origins).items()) + list(gen.index().items()):
        write_if_changed(os.path.join(outdir, 'tables/generated', name), text)
    write_if_changed(os.path.join(outdir, 'schema/company.sql'),
                     gen.schema(inherited_columns(gen, classes, schema_tables(classes))))
    # The system database holds only the tables of its own catalogue file.
    system = OrderedDict((n, k) for n, k in classes.items() if k.group['file'] == SYSTEM_GROUP)
    write_if_changed(os.path.join(outdir, 'schema/system.sql'),
                     gen.schema(inherited_columns(gen, system, schema_tables(system)), 'system', False))


if __name__ == '__main__':
    main()
