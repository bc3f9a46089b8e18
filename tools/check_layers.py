#!/usr/bin/env python3
"""Checks that every include of a project header goes to the including file's own layer or one below it.

Usage: check_layers.py [source root]   (default: the folder above tools/)

Prints one line per wrong include, "file:line: includes <path> (layer X above layer Y)", and exits 1 if there is any.
A layer may include the layers it sits on and, through them, everything below. Layers that sit on the same layer
without one sitting on the other (the report server and system, say) are side by side and include nothing of each
other. Tests and benchmarks (<folder>/tests/, <folder>/bench/) rank as their folder and may include testing/ as well.
A program's main.cpp, and every source of a program's own folder (shell/program/), may include any layer: a
program installs the higher services a lower library reaches through hooks and opens the windows of every layer.
"""
import pathlib
import re
import sys

PLATFORM = ['platform/rtl', 'platform/data', 'platform/xls', 'platform/writers', 'platform/pdf', 'platform/mail',
            'platform/net', 'platform/crypto', 'platform/firebird', 'platform/reportengine', 'platform/printers', 'platform/desktop']

# The layers, lowest first, each with the layers it sits on directly.
LAYERS = {
    'platform/rtl': [],
    'platform/data': ['platform/rtl'],
    'platform/xls': ['platform/rtl'],
    'platform/writers': ['platform/rtl'],
    'platform/pdf': ['platform/rtl'],
    'platform/mail': ['platform/rtl'],
    'platform/net': ['platform/rtl'],
    'platform/crypto': ['platform/rtl'],
    'platform/printers': ['platform/rtl'],
    'platform/desktop': ['platform/rtl'],
    'platform/firebird': ['platform/data'],
    'platform/reportengine': ['platform/firebird', 'platform/xls', 'platform/pdf'],
    'foundation': PLATFORM,
    'database': ['foundation'],
    'tables': ['database'],
    'report-server': ['tables'],
    'system': ['tables'],
    'fiscal': ['system'],
    'exchange': ['system'],
    'archive': ['system'],
    'controls': ['report-server', 'system'],
    'windows': ['controls'],
    'shell': ['windows'],
    'system_ui': ['shell'],
    'fiscal_ui': ['fiscal', 'system_ui'],
    'exchange_ui': ['exchange', 'system_ui'],
    'archive_ui': ['archive', 'system_ui'],
    'print/engine': ['system_ui'],
    'print/devices': ['print/engine'],
    'print/tables': ['print/devices'],
    'print/dbjobs': ['print/tables'],
    'declarations': ['print/tables'],
}

# Folders whose files under a ui/ sub-folder are their windows, a layer of their own.
WITH_UI = {'system', 'fiscal', 'exchange', 'archive'}
TESTING = 'testing'
SOURCE_SUFFIXES = {'.h', '.hpp', '.cpp', '.cc', '.inc'}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def below(layer):
    found = set()
    for lower in LAYERS[layer]:
        found |= {lower} | below(lower)
    return found


BELOW = {layer: below(layer) for layer in LAYERS}
TOP_FOLDERS = {layer.split('/')[0] for layer in LAYERS} | {TESTING}


def layer_of(path):
    """The layer of a project path such as "system/config/ui/X.h", or None when it is no project path."""
    parts = path.split('/')
    if parts[0] not in TOP_FOLDERS or len(parts) < 2:
        return None
    if parts[0] == TESTING:
        return TESTING
    if parts[0] in ('platform', 'print'):
        name = '/'.join(parts[:2])
        return name if name in LAYERS else None
    if parts[0] in WITH_UI and 'ui' in parts[1:-1]:
        return parts[0] + '_ui'
    return parts[0]


def is_program(path):
    return path.startswith('shell/program/') and not is_test(path)


def is_test(path):
    return bool({'tests', 'bench'} & set(path.split('/')[1:-1]))


def problem(path, included):
    """Why the file at path may not include the project path included, or None when it may."""
    own, target = layer_of(path), layer_of(included)
    if target is None or target == own or path.endswith('/main.cpp') or is_program(path):
        return None
    if target == TESTING:
        return None if is_test(path) else 'layer testing is for tests only, not for layer %s' % own
    if own == TESTING:
        return 'layer %s is not for testing support' % target
    if target in BELOW[own]:
        return None
    relation = 'above' if own in BELOW[target] else 'beside'
    return 'layer %s %s layer %s' % (target, relation, own)


def project_path(root, file, included):
    """The project path of an include: one written relative to the including file ("ui/X.h", "../X.h") is
    resolved there, so that it cannot slip past the check."""
    beside = (file.parent / included).resolve()
    if beside.is_file() and beside.is_relative_to(root.resolve()):
        return beside.relative_to(root.resolve()).as_posix()
    return included


def sources(root):
    for folder in sorted(TOP_FOLDERS):
        for file in sorted((root / folder).rglob('*')):
            if file.suffix in SOURCE_SUFFIXES and file.is_file():
                yield file


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    wrong = 0
    for file in sources(root):
        path = file.relative_to(root).as_posix()
        if layer_of(path) is None:
            print('%s: lies in no layer' % path)
            wrong += 1
            continue
        for number, line in enumerate(file.read_text(encoding='utf-8', errors='replace').splitlines(), 1):
            match = INCLUDE.match(line)
            why = match and problem(path, project_path(root, file, match.group(1)))
            if why:
                print('%s:%d: includes %s (%s)' % (path, number, match.group(1), why))
                wrong += 1
    return 1 if wrong else 0


if __name__ == '__main__':
    sys.exit(main())
