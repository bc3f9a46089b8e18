#!/usr/bin/env python3
"""Checks that every include of a project header, and every link of a project target, goes to the layer of its
own file or target or to one below it.

Usage: check_layers.py [source root]   (default: the folder above tools/)

Prints one line per wrong include, "file:line: includes <path> (layer X above layer Y)", and per wrong link,
"CMakeLists.txt:line: target T links U (layer X above layer Y)", and exits 1 if there is any.
A layer may include and link the layers it sits on and, through them, everything below. Layers that sit on the
same layer without one sitting on the other (the report server and system, say) are side by side and reach
nothing of each other. Tests and benchmarks (<folder>/tests/, <folder>/bench/, their targets, and a library built
of their sources only) rank as their folder and may use testing/ as well; a test that needs a higher layer lives
with that layer's tests. The two programs alone may reach any layer, only their own sources and their targets: a
program installs the higher services a lower library reaches through hooks and opens the windows of every layer;
but the report server and its test program run unattended and link no widget layer (controls, windows, shell,
system_ui, a ui library), not even through another library, and the report server's own sources include none.
"""
import pathlib
import re
import shlex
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
    'print/engine': ['report-server', 'system'],
    'print/devices': ['print/engine'],
    'print/tables': ['print/devices'],
    'controls': ['print/tables'],
    'windows': ['controls'],
    'shell': ['windows'],
    'system_ui': ['shell'],
    'fiscal_ui': ['fiscal', 'system_ui'],
    'exchange_ui': ['exchange', 'system_ui'],
    'archive_ui': ['archive', 'system_ui'],
    'print/engine_ui': ['system_ui'],
    'print/devices_ui': ['print/engine_ui'],
    'print/tables_ui': ['print/devices_ui'],
    'print/dbjobs': ['print/tables_ui'],
    'declarations': ['print/tables_ui'],
}

# The programs, each with its own sources: a folder (every source directly in it) or one file.
PROGRAMS = {
    'LumerakQOR': ['shell/program/'],
    'TalvoRBApi': ['report-server/main.cpp'],
}

# Programs that run unattended: they link no widget layer, not even through the libraries they link, and their
# own sources include none.
UNATTENDED = {'TalvoRBApi', 'reportserver_tests'}

# Folders whose files under a ui/ sub-folder are their windows, a layer of their own (so are print/*/ui/).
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
        if parts[0] == 'print' and 'ui' in parts[2:-1]:
            name += '_ui'
        return name if name in LAYERS else None
    if parts[0] in WITH_UI and 'ui' in parts[1:-1]:
        return parts[0] + '_ui'
    return parts[0]


def program_of(path):
    """The program the file is one of the own sources of, or None."""
    for program, sources in PROGRAMS.items():
        for own in sources:
            if path == own or (own.endswith('/') and path.startswith(own) and '/' not in path[len(own):]):
                return program
    return None


def is_widget_layer(layer):
    return layer in ('controls', 'windows', 'shell', 'system_ui') or layer.endswith('_ui')


def is_test(path):
    return bool({'tests', 'bench'} & set(path.split('/')[1:-1]))


def problem(path, included):
    """Why the file at path may not include the project path included, or None when it may."""
    program = program_of(path)
    if program is None:
        return layer_problem(layer_of(path), layer_of(included), is_test(path))
    target = layer_of(included)
    if program in UNATTENDED and target is not None and is_widget_layer(target):
        return 'layer %s is a widget layer; %s runs unattended' % (target, program)
    return None


def layer_problem(own, target, test):
    """Why layer own may not reach layer target (from a test when test is set), or None when it may."""
    if target is None or target == own:
        return None
    if target == TESTING:
        return None if test else 'layer testing is for tests only, not for layer %s' % own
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


# The CMake calls that make a target, and the ones that link one. A maker's first argument is the target's name.
MAKERS = {'vh_add_library', 'vh_add_tests', 'vh_add_benchmark', 'vh_add_executable', 'add_library', 'add_executable'}
LINKERS = {'vh_add_library', 'vh_add_tests', 'vh_add_benchmark', 'vh_add_executable', 'target_link_libraries'}
CALL = re.compile(r'^[ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]*\(', re.M)
# The words after which vh_add_* calls list something other than the targets they link.
NOT_DEPS = {'STATIC', 'SHARED', 'OBJECT', 'NO_UNITY', 'UNITY', 'EXCLUDE', 'ONLY', 'PCH', 'DIR', 'SOURCES'}
LINK_SCOPES = {'PUBLIC', 'PRIVATE', 'INTERFACE'}


def cmake_calls(text):
    """(name, arguments, line) of each call in a CMake file, comments left out."""
    text = re.sub(r'(?m)#.*$', lambda m: '' if m.group(0).count('"') % 2 == 0 else m.group(0), text)
    for match in CALL.finditer(text):
        depth, end = 1, match.end()
        while depth and end < len(text):
            depth += {'(': 1, ')': -1}.get(text[end], 0)
            end += 1
        try:
            arguments = shlex.split(text[match.end():end - 1], comments=False)
        except ValueError:
            continue
        yield match.group(1).lower(), arguments, text.count('\n', 0, match.start()) + 1


def keyword_values(arguments, keyword):
    """The values after keyword in a vh_add_* call, up to the next keyword."""
    if keyword not in arguments:
        return []
    values = []
    for argument in arguments[arguments.index(keyword) + 1:]:
        if argument in NOT_DEPS or argument == 'DEPS':
            break
        values.append(argument)
    return values


def target_layer(folder, name, arguments):
    """The layer of a target made in folder, and whether it is a test or benchmark."""
    if name in ('vh_add_tests', 'vh_add_benchmark'):
        sub = keyword_values(arguments, 'DIR')
        return layer_of('/'.join([folder] + sub + ['tests', 'x.cpp'])), True
    only = keyword_values(arguments, 'ONLY')
    if only and '/ui/' in only[0]:
        return layer_of(folder + '/ui/x.cpp'), False
    # A library of test support shared by several test programs is built of test sources only.
    files = ['%s/%s' % (folder, a) for a in arguments if pathlib.PurePosixPath(a).suffix in SOURCE_SUFFIXES]
    return layer_of(folder + '/x.cpp'), bool(files) and all(is_test(file) for file in files)


def targets_and_links(root):
    """The project's targets ({name: (layer, test)}) and their links ([(file, line, target, linked)])."""
    targets, links = {}, []
    for folder in sorted(TOP_FOLDERS):
        for file in sorted((root / folder).rglob('CMakeLists.txt')):
            path = file.relative_to(root).as_posix()
            directory = path.rsplit('/', 1)[0]
            for name, arguments, line in cmake_calls(file.read_text(encoding='utf-8', errors='replace')):
                if not arguments or '$' in arguments[0]:
                    continue
                target = arguments[0]
                if name in MAKERS:
                    targets[target] = target_layer(directory, name, arguments[1:])
                if name == 'target_link_libraries':
                    linked = [a for a in arguments[1:] if a not in LINK_SCOPES]
                elif name in LINKERS:
                    linked = keyword_values(arguments[1:], 'DEPS')
                else:
                    continue
                links += [(path, line, target, other) for other in linked]
    return targets, links


def link_problems(root):
    """The wrong links, one line each."""
    targets, links = targets_and_links(root)
    wrong = []
    for path, line, target, linked in links:
        if target in PROGRAMS or target not in targets or linked not in targets:
            continue
        (own, test), (other, _) = targets[target], targets[linked]
        why = layer_problem(own, other, test)
        if why:
            wrong.append('%s:%d: target %s links %s (%s)' % (path, line, target, linked, why))
    return wrong


def unattended_problems(root):
    """The widget libraries an unattended program links, directly or through others, one line each."""
    targets, links = targets_and_links(root)
    linked_by = {}
    for path, line, target, linked in links:
        if linked in targets:
            linked_by.setdefault(target, []).append((linked, path, line))
    wrong = []
    for program in sorted(UNATTENDED & set(targets)):
        # Breadth first, so that each library is named with its shortest chain.
        seen, queue = {program}, [(program, [], None)]
        while queue:
            target, chain, start = queue.pop(0)
            for linked, path, line in linked_by.get(target, []):
                if linked in seen:
                    continue
                seen.add(linked)
                origin = start or (path, line)
                if is_widget_layer(targets[linked][0]):
                    through = ' through %s' % ' -> '.join(chain) if chain else ''
                    wrong.append('%s:%d: target %s links %s%s (layer %s is a widget layer; %s runs unattended)'
                                 % (origin[0], origin[1], program, linked, through, targets[linked][0], program))
                else:
                    queue.append((linked, chain + [linked], origin))
    return wrong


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
    for line in link_problems(root) + unattended_problems(root):
        print(line)
        wrong += 1
    return 1 if wrong else 0


if __name__ == '__main__':
    sys.exit(main())
