#!/usr/bin/env python3
"""Runs the import/export record generator over small planted catalogues."""
import copy
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

GENERATOR = pathlib.Path(__file__).resolve().parent.parent / 'gen_impexp.py'

DEFINITION = {
    'class': 'TDaneProba',
    'settingsFile': 'proba.cfg',
    'version': '2',
    'members': [
        {'name': 'KWOTA', 'type': 'Amount'},
        {'name': 'Nazwa', 'type': 'Text'},
        {'name': 'ID', 'type': 'Int64'},
        {'name': 'TempID', 'type': 'Integer', 'inFile': False},
        {'name': 'WALUTA', 'type': 'TDaneProba', 'inFile': False, 'owned': True},
        {'name': 'LPOZ', 'type': 'list', 'inFile': False, 'of': 'TDaneProba', 'created': False},
    ],
    'fields': [
        {'sec': 3, 'pos': 1, 'name': 'Wersja', 'kind': 'Unbound', 'req': True, 'default': '2'},
        {'sec': 3, 'pos': 2, 'name': 'PLIKCFG', 'kind': 'Unbound', 'req': True, 'default': 'proba.cfg'},
        {'sec': 1, 'pos': 1, 'name': 'KWOTA', 'kind': 'Amount', 'req': True, 'default': '-1.5'},
        {'sec': 1, 'pos': 2, 'name': 'NAZWA', 'kind': 'Text', 'req': False, 'default': '  ', 'member': 'Nazwa',
         'description': 'Opis "a"\r\nb\\c', 'allowed': 'T=1;N=0'},
        {'sec': 1, 'pos': 3, 'name': 'ID', 'kind': 'Int64', 'req': True, 'default': '0'},
        {'sec': 2, 'pos': 1, 'name': 'Wersja_Bazy', 'kind': 'Unbound', 'req': True, 'default': '189'},
    ],
}


def run(folder, definitions, *options):
    catalogue = pathlib.Path(folder, 'catalogue')
    catalogue.mkdir()
    (catalogue / '01-proby.json').write_text(json.dumps({'definitions': definitions}), encoding='utf-8')
    out = pathlib.Path(folder, 'out')
    result = subprocess.run([sys.executable, str(GENERATOR), *options, str(catalogue), str(out)],
                            capture_output=True, text=True)
    return result, out / 'exchange' / 'generated'


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.runs = 0

    def run_generator(self, definitions, *options):
        self.runs += 1
        folder = pathlib.Path(self.folder.name, str(self.runs))
        folder.mkdir()
        return run(folder, definitions, *options)

    def test_registrations_keep_the_tabled_texts_in_order(self):
        result, generated = self.run_generator([DEFINITION])
        self.assertEqual(result.returncode, 0, result.stderr)
        source = (generated / 'proby.cpp').read_text(encoding='utf-8').splitlines()
        calls = [line.strip() for line in source if 'iPrzepisz(' in line]
        self.assertEqual(calls, [
            'iPrzepisz(QStringLiteral("Wersja"), 1, 3, true, QStringLiteral("2"), QString(), QString());',
            'iPrzepisz(QStringLiteral("PLIKCFG"), 2, 3, true, QStringLiteral("proba.cfg"), QString(), QString());',
            'iPrzepisz(KWOTA, QStringLiteral("KWOTA"), 1, 1, true, Currency::FromRaw(-15000), QString(), QString());',
            'iPrzepisz(Nazwa, QStringLiteral("NAZWA"), 2, 1, false, QStringLiteral("  "), '
            'QStringLiteral("Opis \\"a\\"\\r\\nb\\\\c"), QStringLiteral("T=1;N=0"));',
            'iPrzepisz(ID, QStringLiteral("ID"), 3, 1, true, int64_t(0), QString(), QString());',
            'iPrzepisz(QStringLiteral("Wersja_Bazy"), 1, 2, true, QStringLiteral("189"), QString(), QString());',
        ])
        header = (generated / 'proby.h').read_text(encoding='utf-8')
        for declaration in ['Currency KWOTA;', 'int32_t TempID = 0;', 'std::unique_ptr<TDaneProba> WALUTA;',
                            'std::unique_ptr<Global::TlistObject> LPOZ;', '~TDaneProba() override;']:
            self.assertIn(declaration, header)
        catalogue = (generated / 'tests' / 'RecordCatalogue.cpp').read_text(encoding='utf-8')
        self.assertIn('o.Czlonek(QStringLiteral("ID"), r.ID);', catalogue)
        self.assertNotIn('r.TempID', catalogue)

    def test_a_large_file_is_split_into_several_sources(self):
        definitions = []
        for n in range(12):
            definition = copy.deepcopy(DEFINITION)
            definition['class'] = 'TDaneProba%d' % n
            definition['members'] = definition['members'][:4]
            definition['fields'] += [{'sec': 1, 'pos': 10 + i, 'name': 'P%d' % i, 'kind': 'Unbound', 'req': True,
                                      'default': '0'} for i in range(40)]
            definitions.append(definition)
        result, generated = self.run_generator(definitions, '--list')
        self.assertEqual(result.returncode, 0, result.stderr)
        library, tests = result.stdout.splitlines()
        names = [pathlib.Path(path).name for path in library.split(',')]
        self.assertEqual(names, ['proby.h', 'proby.cpp', 'proby-2.cpp'])
        self.assertFalse(generated.exists())

    def test_a_catalogue_that_does_not_hold_together_is_refused(self):
        cases = {
            'the header entry Wersja is not "2"': lambda d: d['fields'][0].update(default='1'),
            'the second header entry is not "proba.cfg"': lambda d: d['fields'][1].update(default='inny.cfg'),
            'field NAZWA needs a member of type Text': lambda d: d['fields'][3].update(member='KWOTA'),
            'field KWOTA has the default "1,5", no Amount': lambda d: d['fields'][2].update(default='1,5'),
            'field ID has the unknown kind Long': lambda d: d['fields'][4].update(kind='Long'),
            'no field binds member ID': lambda d: d['fields'].pop(4),
            'member WALUTA has the unknown type TDaneInna': lambda d: d['members'][4].update(type='TDaneInna'),
            'header entries without "version" and "settingsFile"': lambda d: [d.pop('version'),
                                                                               d.pop('settingsFile')],
            '"version" and "settingsFile" go together': lambda d: d.pop('version'),
        }
        for message, spoil in cases.items():
            with self.subTest(message):
                definition = copy.deepcopy(DEFINITION)
                spoil(definition)
                result, generated = self.run_generator([definition])
                self.assertNotEqual(result.returncode, 0)
                self.assertIn('01-proby.json: TDaneProba: ' + message, result.stderr)
                self.assertFalse(generated.exists())

    def test_a_definition_without_version_and_settings_file_has_no_header(self):
        definition = copy.deepcopy(DEFINITION)
        del definition['version'], definition['settingsFile']
        definition['fields'] = [f for f in definition['fields'] if f['sec'] != 3]
        result, generated = self.run_generator([definition])
        self.assertEqual(result.returncode, 0, result.stderr)
        source = (generated / 'proby.cpp').read_text(encoding='utf-8')
        self.assertNotIn('Wersja"', source)
        self.assertIn('iPrzepisz(KWOTA, QStringLiteral("KWOTA"), 1, 1, true', source)


if __name__ == '__main__':
    unittest.main()
