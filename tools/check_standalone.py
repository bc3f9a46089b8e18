#!/usr/bin/env python3
"""Checks that every source compiles on its own, without the unity batch and the precompiled header.

Usage: check_standalone.py [build folder] [--jobs N] [--only REGEX]
       (default: build, as many jobs as cores, every source)

The normal build compiles a folder's sources in batches behind a precompiled header, so a source that leans
on a name another source of its batch declared, or on a header only the precompiled one brought in, still
builds there and fails anywhere else. This check takes each source's command from the build's
compile_commands.json (a batch's command for each source the batch includes), drops the precompiled header
and the batch's warning switch, and runs the compiler with -fsyntax-only, which parses and instantiates but
writes nothing. Run it after the build: the generated sources and headers it reads come from there.

Prints each source that fails with the compiler's first lines, and exits 1 if any failed.
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys
import time

BATCH_INCLUDE = re.compile(r'^#include "([^"]+)"$', re.M)
MESSAGE_LINES = 20


def own_command(arguments, source):
    """The batch's or the source's arguments for compiling source alone, checking only."""
    result = []
    skip = 0
    for argument in arguments:
        if skip:
            skip -= 1
        elif argument in ('-include', '-o'):
            skip = 1
        elif argument in ('-c', '-Winvalid-pch', '-Wno-subobject-linkage'):
            pass
        elif argument.endswith(('.cxx', '.cpp', '.cc')) and not argument.startswith('-'):
            pass
        else:
            result.append(argument)
    return result + ['-fsyntax-only', source]


def checks(build):
    """(source, directory, arguments) for every source the build compiles, precompiled-header holders aside."""
    for entry in json.loads((build / 'compile_commands.json').read_text()):
        file = pathlib.Path(entry['file'])
        if file.name.startswith('cmake_pch') or file.parent.name == 'vh_pch':
            continue
        arguments = entry['arguments'] if 'arguments' in entry else shlex.split(entry['command'])
        if file.parent.name == 'Unity':
            sources = BATCH_INCLUDE.findall(file.read_text())
        else:
            sources = [str(file)]
        for source in sources:
            yield source, entry['directory'], own_command(arguments, source)


def check(source, directory, arguments):
    started = time.monotonic()
    run = subprocess.run(arguments, cwd=directory, capture_output=True, text=True)
    message = '' if run.returncode == 0 else '\n'.join((run.stderr or run.stdout).splitlines()[:MESSAGE_LINES])
    return source, message, time.monotonic() - started


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('build', nargs='?', default='build')
    parser.add_argument('--jobs', type=int, default=os.cpu_count())
    parser.add_argument('--only', default='', help='checks only the sources whose path matches')
    options = parser.parse_args()
    only = re.compile(options.only)
    work = sorted(set((s, d, tuple(a)) for s, d, a in checks(pathlib.Path(options.build)) if only.search(s)))
    started = time.monotonic()
    failed = 0
    busy = 0.0
    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        jobs = [pool.submit(check, source, directory, list(arguments)) for source, directory, arguments in work]
        for done in concurrent.futures.as_completed(jobs):
            source, message, seconds = done.result()
            busy += seconds
            if message:
                failed += 1
                print('%s: does not compile on its own\n%s\n' % (source, message), flush=True)
    print('check_standalone: %d sources, %d failed, %.0f s (%.0f s of compiler time)'
          % (len(work), failed, time.monotonic() - started, busy))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
