#!/usr/bin/env python3
"""Checks that every include of a project header, and every link of a project target, goes to the layer of its
own file or target or to one below it.

Usage: check_layers.py [source root]      the includes (default: the folder above tools/)
       check_layers.py --links <build>    the links, as CMake makes them in that configured build folder

Prints one line per wrong include, "file:line: includes <path> (layer X above layer Y)", and per wrong link,
"CMakeLists.txt:line: target T links U (layer X above layer Y)", and exits 1 if there is any (2 when the check
cannot run). A layer may include and link the layers it sits on and, through them, everything below. Layers that
sit on the same layer without one sitting on the other (the report server and system, say) are side by side and
reach nothing of each other. Tests and benchmarks (<folder>/tests/, <folder>/bench/, their targets, and a library
built of their sources only) rank as their folder and may use testing/ as well; a test that needs a higher layer
lives with that layer's tests. The two programs alone may reach any layer, only their own sources and their
targets: a program installs the higher services a lower library reaches through hooks and opens the windows of
every layer; but the report server and its test program run unattended and link no widget layer (controls,
windows, shell, system_ui, a ui library), not even through another library, and the report server's own sources
include none.

The links are CMake's own: the build folder is configured again as it was, with CMake's link graph (each target's
links after CMake evaluated variables and generator expressions, wherever a list made them), its code model (each
target's sources, which give its layer, and what the programs' links take in) and a trace of the project's CMake
files (where each link was made) written. A target's dependency that only orders the build (add_dependencies) is
checked as well, and named so.
"""
import argparse
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile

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


class CheckError(Exception):
    """The check could not run: its message says why."""


# CMake's options for its link graph: every kind of target of the project, all in one file.
GRAPH_OPTIONS = """# Written by tools/check_layers.py: the link graph of every target of the project, in one file.
foreach(kind EXECUTABLES STATIC_LIBS SHARED_LIBS MODULE_LIBS INTERFACE_LIBS OBJECT_LIBS UNKNOWN_LIBS)
  set(GRAPHVIZ_${kind} TRUE)
endforeach()
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_CUSTOM_TARGETS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "")
"""
GRAPH_NODE = re.compile(r'^\s*"(node\d+)" \[ label = "((?:[^"\\]|\\.)*)"', re.M)
GRAPH_EDGE = re.compile(r'^\s*"(node\d+)" -> "(node\d+)"', re.M)
# A target's name within a link item, also inside a generator expression.
TARGET_NAME = re.compile(r'[A-Za-z0-9_.+-]+(?:::[A-Za-z0-9_.+-]+)*')
# The commands whose dependency between two targets orders the build and links nothing.
ORDER_COMMANDS = {'add_dependencies', 'add_custom_command', 'add_custom_target'}


class Target:
    """A target of CMake's code model: its layer (None for one outside the layers, or built of several), whether
    it is a test, where it is made, its dependencies as CMake's code model records them ({name: (location,
    command)}), its build folder, the files its link takes in, the files it makes, and the layers of its sources
    when they are several."""

    def __init__(self, name, layer, test, location, dependencies, folder, linked_files, artifacts, mixed):
        self.name, self.layer, self.test, self.location = name, layer, test, location
        self.dependencies, self.folder, self.linked_files = dependencies, folder, linked_files
        self.artifacts, self.mixed = artifacts, mixed


class Links:
    """The links of CMake's graph, [(target, linked)], with the targets and where the lists make each link."""

    def __init__(self, links, targets, sites):
        self.targets, self.sites = targets, sites
        self.links = [(name, linked) for name, linked in links if name in targets and linked in targets]

    def site(self, name, linked):
        """Where the lists make the target's dependency on linked, and the verb for it: "links", or "depends on"
        for one that only orders the build. A call the trace does not show (a property set directly) is read from
        the code model, whose record of links within a cycle of libraries CMake has rearranged."""
        traced = self.sites.get((name, linked))
        if traced:
            return traced
        target = self.targets[name]
        location, command = target.dependencies.get(linked, (target.location, None))
        return location, 'depends on' if command in ORDER_COMMANDS else 'links'


def project_cmake_files(root):
    """The project's own CMake files, to be traced: every CMakeLists.txt, and the .cmake files of the source tree
    outside its build folders."""
    yield 'CMakeLists.txt'
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(sub for sub in subfolders if not sub.startswith('.')
                               and not os.path.isfile(os.path.join(folder, sub, 'CMakeCache.txt')))
        yield from (os.path.join(folder, file) for file in sorted(files) if file.endswith('.cmake'))


def configure(build):
    """Configures the build folder again, as it was configured, with CMake's link graph, its code model and a
    trace of the project's own CMake files written; returns the source root and the graph's and trace's texts."""
    cache = build / 'CMakeCache.txt'
    if not cache.is_file():
        raise CheckError('%s is no configured build folder: it has no CMakeCache.txt' % build)
    settings = dict(re.findall(r'^(CMAKE_COMMAND|CMAKE_HOME_DIRECTORY):INTERNAL=(.+)$',
                               cache.read_text(encoding='utf-8', errors='replace'), re.M))
    root = pathlib.Path(settings.get('CMAKE_HOME_DIRECTORY', '.'))
    query = build / '.cmake' / 'api' / 'v1' / 'query' / 'codemodel-v2'
    query.parent.mkdir(parents=True, exist_ok=True)
    query.touch()
    (build / 'CMakeGraphVizOptions.cmake').write_text(GRAPH_OPTIONS, encoding='utf-8')
    with tempfile.TemporaryDirectory() as folder:
        graph, trace = pathlib.Path(folder, 'links.dot'), pathlib.Path(folder, 'trace.json')
        command = [settings.get('CMAKE_COMMAND', 'cmake'), '--graphviz=%s' % graph, '--trace-format=json-v1',
                   '--trace-expand', '--trace-redirect=%s' % trace]
        command += ['--trace-source=%s' % file for file in project_cmake_files(root)]
        done = subprocess.run(command + [str(build)], capture_output=True, text=True)
        if done.returncode != 0 or not graph.is_file():
            raise CheckError('CMake could not configure %s:\n%s%s' % (build, done.stdout, done.stderr))
        return root, graph.read_text(encoding='utf-8'), trace.read_text(encoding='utf-8') if trace.is_file() else ''


def graph_links(text):
    """The links of CMake's graph as [(target, linked)]: each target's own, after CMake evaluated them."""
    names = dict(GRAPH_NODE.findall(text))
    return [(names[a], names[b]) for a, b in GRAPH_EDGE.findall(text) if a in names and b in names]


def traced_sites(trace, root):
    """Where the project's lists link a target or order the build after one, from CMake's trace with the
    variables expanded: {(target, named): ((file, line), verb)}, at the call in a CMakeLists.txt that made it
    (for a link made in a function, the call of the function)."""
    callers, sites = {}, {}
    for text in trace.splitlines():
        entry = json.loads(text) if text.strip() else {}
        if 'cmd' not in entry:
            continue
        frame = entry.get('global_frame', entry.get('frame', 1))
        callers[frame] = entry['file'], entry['line']
        verb = {'target_link_libraries': 'links', 'add_dependencies': 'depends on'}.get(entry['cmd'].lower())
        arguments = [part for argument in entry.get('args', []) for part in argument.split(';')]
        if verb is None or len(arguments) < 2:
            continue
        location = next(((pathlib.Path(os.path.relpath(file, root)).as_posix(), line)
                         for file, line in (callers.get(depth, ('', 0)) for depth in range(frame, 0, -1))
                         if file.endswith('CMakeLists.txt') and pathlib.Path(file).is_relative_to(root)), None)
        if location is None:
            continue
        for argument in arguments[1:]:
            for named in TARGET_NAME.findall(argument):
                known = sites.get((arguments[0], named))
                if known is None or (known[1] != 'links' and verb == 'links'):
                    sites[arguments[0], named] = location, verb
    return sites


def backtrace(data, index):
    """The frames (file, line, command) of a code-model backtrace, innermost first."""
    graph = data.get('backtraceGraph', {})
    while index is not None:
        node = graph['nodes'][index]
        command = node.get('command')
        yield graph['files'][node['file']], node.get('line'), None if command is None else graph['commands'][command]
        index = node.get('parent')


def project_location(frames):
    """The innermost call made in one of the project's CMakeLists.txt, as (file, line); None when there is none."""
    for file, line, _ in frames:
        if line and file.endswith('CMakeLists.txt') and not pathlib.PurePosixPath(file).is_absolute():
            return file, line
    return None


def read_target(data, names, generated):
    """The Target of one target's code-model object; names maps the ids of targets to their names, generated is
    the build folder as a path below the source folder (files written there are not the project's sources)."""
    own = [source['path'] for source in data.get('sources', [])
           if not source.get('isGenerated') and not pathlib.PurePosixPath(source['path']).is_absolute()
           and not (generated and source['path'].startswith(generated + '/'))]
    layers = sorted({layer_of(path) for path in own} - {None})
    directory = data['paths']['source']
    # A target without sources of its own (a custom target, generated resources) lies in its folder's layer.
    layer = (layers[0] if len(layers) == 1 else None) if layers else layer_of(directory + '/x.cpp')
    location = project_location(backtrace(data, data.get('backtrace'))) or (directory + '/CMakeLists.txt', 0)
    dependencies = {}
    for dependency in data.get('dependencies', []):
        frames = list(backtrace(data, dependency.get('backtrace')))
        dependencies[names[dependency['id']]] = (project_location(frames) or location, frames[0][2] if frames else None)
    linked_files = [fragment['fragment'] for fragment in data.get('link', {}).get('commandFragments', [])
                    if fragment.get('role') == 'libraries']
    return Target(data['name'], layer, bool(own) and all(is_test(path) for path in own), location, dependencies,
                  data['paths']['build'], linked_files, [artifact['path'] for artifact in data.get('artifacts', [])],
                  layers if len(layers) > 1 else [])


def read_code_model(build):
    """The targets of the code model CMake wrote into the build folder, {name: Target}."""
    reply = build / '.cmake' / 'api' / 'v1' / 'reply'
    # The index with the greatest name is the one of the last configure.
    indexes = sorted(reply.glob('index-*.json'))
    entry = json.loads(indexes[-1].read_text(encoding='utf-8'))['reply'].get('codemodel-v2', {}) if indexes else {}
    if 'jsonFile' not in entry:
        why = ': ' + entry['error'] if 'error' in entry else ''
        raise CheckError('CMake wrote no code model into %s%s' % (build, why))
    model = json.loads((reply / entry['jsonFile']).read_text(encoding='utf-8'))
    # A build folder inside the source folder: what configure wrote there has paths that look like sources.
    top = model['paths']
    inside = os.path.relpath(top['build'], top['source'])
    generated = '' if inside.startswith('..') or os.path.isabs(inside) else inside
    targets = {}
    # A build folder of several configurations has each target in each: the first one decides.
    for configuration in model['configurations']:
        names = {summary['id']: summary['name'] for summary in configuration['targets']}
        for summary in configuration['targets']:
            if summary['name'] not in targets:
                data = json.loads((reply / summary['jsonFile']).read_text(encoding='utf-8'))
                targets[summary['name']] = read_target(data, names, generated)
    return targets


def where(location):
    return '%s:%d' % location if location[1] else location[0]


def link_problems(links):
    """The targets built of sources of several layers and the wrong links, each as (location, line)."""
    targets = links.targets
    wrong = [(target.location, '%s: target %s is built of sources of layers %s'
              % (where(target.location), target.name, ' and '.join(target.mixed)))
             for target in targets.values() if target.mixed]
    for name, linked in links.links:
        target, other = targets[name], targets[linked]
        if name in PROGRAMS or name == linked or target.layer is None or other.layer is None:
            continue
        why = layer_problem(target.layer, other.layer, target.test)
        if why:
            location, verb = links.site(name, linked)
            wrong.append((location, '%s: target %s %s %s (%s)' % (where(location), name, verb, linked, why)))
    return wrong


def unattended_problems(links, build):
    """The widget libraries an unattended program links, directly or through other libraries, each as
    (location, line): the first widget library of each chain; what lies beyond it comes with it."""
    targets = links.targets
    linked_by = {}
    for name, linked in links.links:
        if links.site(name, linked)[1] == 'links':
            linked_by.setdefault(name, []).append(linked)
    makers = {os.path.normpath(build / path): target for target in targets.values() for path in target.artifacts}

    def widget(name):
        return targets[name].layer is not None and is_widget_layer(targets[name].layer)

    def reached(names, seen):
        """Adds to seen every target the names link, directly or through others."""
        while names:
            name = names.pop()
            if name not in seen:
                seen.add(name)
                names += linked_by.get(name, [])

    wrong = []
    for program in sorted(UNATTENDED & set(targets)):
        # Breadth first, so that each library is named with its shortest chain.
        seen, queue, found = {program}, [(program, [], None)], []
        while queue:
            name, chain, start = queue.pop(0)
            for linked in linked_by.get(name, []):
                if linked in seen:
                    continue
                seen.add(linked)
                origin = start or links.site(program, linked)[0]
                if widget(linked):
                    found.append(linked)
                    through = ' through %s' % ' -> '.join(chain) if chain else ''
                    wrong.append((origin, '%s: target %s links %s%s (layer %s is a widget layer; %s runs unattended)'
                                  % (where(origin), program, linked, through, targets[linked].layer, program)))
                else:
                    queue.append((linked, chain + [linked], origin))
        reached([linked for name in found for linked in linked_by.get(name, [])], seen)
        # Whatever else the program's link takes in, however it came there (a link no call of the lists shows,
        # on a target the build is also ordered after); the link names a library before those it brings.
        for file in targets[program].linked_files:
            # Ninja's link runs in the build folder, a Makefile's in the target's own folder.
            maker = next((makers[path] for path in (os.path.normpath(folder / file.strip('"')) for folder in
                                                    (build, build / targets[program].folder)) if path in makers), None)
            if maker is None or maker.name in seen or not widget(maker.name):
                continue
            origin = targets[program].location
            wrong.append((origin, '%s: target %s links %s (layer %s is a widget layer; %s runs unattended)'
                          % (where(origin), program, maker.name, maker.layer, program)))
            reached([maker.name], seen)
    return wrong


def check_links(build):
    """Prints the wrong links of the targets of the configured build folder; returns how many there are."""
    root, graph, trace = configure(build)
    links = Links(graph_links(graph), read_code_model(build), traced_sites(trace, root.resolve()))
    wrong = sorted(link_problems(links)) + sorted(unattended_problems(links, build))
    for _, line in wrong:
        print(line)
    return len(wrong)


def check_includes(root):
    """Prints the wrong includes and the sources outside every layer; returns how many there are."""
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
    return wrong


def main():
    parser = argparse.ArgumentParser(description='Checks the includes, or the links, against the layer order.')
    parser.add_argument('root', nargs='?', type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent,
                        help='the source tree whose includes are checked (default: the folder above tools/)')
    parser.add_argument('--links', metavar='BUILD', type=pathlib.Path,
                        help='check the links instead, as CMake configures them in this build folder')
    arguments = parser.parse_args()
    try:
        wrong = check_links(arguments.links.resolve()) if arguments.links else check_includes(arguments.root)
    except CheckError as error:
        print(error, file=sys.stderr)
        return 2
    return 1 if wrong else 0


if __name__ == '__main__':
    sys.exit(main())
