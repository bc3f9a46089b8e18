#!/usr/bin/env python3
"""Runs the layer check over small trees of planted files, and over small CMake projects configured with the
project's own CMake functions."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parent.parent / 'check_layers.py'
CMAKE_FOLDER = pathlib.Path(__file__).resolve().parent.parent.parent / 'cmake'

# Includes every layer may make: its own, the layers below, and testing/ from tests.
ALLOWED = [
    ('platform/rtl/Strings.h', 'platform/rtl/TDateTime.h'),
    ('platform/firebird/FbDataSet.h', 'platform/data/DataSet.h'),
    ('platform/reportengine/Report.cpp', 'platform/xls/XlsWriter.h'),
    ('foundation/toolbox/Lists.cpp', 'platform/rtl/Strings.h'),
    ('database/vhQuery.h', 'foundation/toolbox/Lists.h'),
    ('tables/cache/Cache.cpp', 'database/vhQuery.h'),
    ('report-server/engine/Engine.cpp', 'tables/generated/shared.h'),
    ('system/config/Konfig.cpp', 'tables/KonfigHooks.h'),
    ('controls/edits/QEdit.cpp', 'system/config/Konfig.h'),
    ('windows/dialogs/Search.cpp', 'report-server/engine/Engine.h'),
    ('shell/panel/Panel.cpp', 'windows/forms/Form.h'),
    ('system/config/ui/KonfigWindow.cpp', 'shell/panel/Panel.h'),
    ('system/ui/tests/KonfigWindowTest.cpp', 'system/config/ui/KonfigWindow.h'),
    ('system/tests/KonfigTest.cpp', 'testing/TempDir.h'),
    ('platform/data/bench/DataSetBench.cpp', 'testing/TempDir.h'),
    ('fiscal/drivers/Driver.cpp', 'system/config/Konfig.h'),
    ('fiscal/drivers/ui/StatusWindow.cpp', 'windows/forms/Form.h'),
    ('fiscal/drivers/ui/StatusWindow.h', 'fiscal/drivers/Driver.h'),
    ('declarations/Form.cpp', 'print/tables/TablePrint.h'),
    ('declarations/Form.cpp', 'print/tables/ui/Panel.h'),
    ('controls/grids/Grid.cpp', 'print/tables/TablePrint.h'),
    ('print/engine/Job.cpp', 'report-server/engine/Engine.h'),
    ('print/engine/ui/JobWindow.cpp', 'system/config/ui/KonfigWindow.h'),
    ('report-server/main.cpp', 'print/devices/LinePrinter.h'),
    ('shell/program/ProgramMenu.cpp', 'declarations/edeklaracje/Wizard.h'),
    ('archive/ui/tests/DysDataProgramTest.cpp', 'shell/program/tests/ProgramHarness.h'),
    ('testing/TempDir.cpp', 'testing/TempDir.h'),
    ('windows/forms/Form.cpp', 'Form.moc'),
]

# Wrong includes and the line the check prints for each.
WRONG = [
    ('report-server/lookup/uPrawa.h', 'system/rights/DM_prawa.h', 'layer system beside layer report-server'),
    ('system/rights/DM_prawa.cpp', 'report-server/engine/Engine.h', 'layer report-server beside layer system'),
    ('system/documents/Dok.cpp', 'windows/forms/ModalResult.h', 'layer windows above layer system'),
    ('system/tests/KonfigTest.cpp', 'controls/edits/QEdit.h', 'layer controls above layer system'),
    ('windows/forms/Form.cpp', 'system/config/ui/KonfigWindow.h', 'layer system_ui above layer windows'),
    ('tables/tests/CacheTest.cpp', 'system/tables/QROKOBR.h', 'layer system above layer tables'),
    ('platform/data/DataSet.h', 'platform/firebird/FbDataSet.h', 'layer platform/firebird above layer platform/data'),
    ('platform/xls/XlsWriter.cpp', 'platform/data/DataSet.h', 'layer platform/data beside layer platform/xls'),
    ('platform/rtl/Strings.cpp', 'foundation/toolbox/Lists.h', 'layer foundation above layer platform/rtl'),
    ('foundation/toolbox/Lists.cpp', 'testing/TempDir.h', 'layer testing is for tests only, not for layer foundation'),
    ('testing/TempDir.cpp', 'platform/rtl/Strings.h', 'layer platform/rtl is not for testing support'),
    ('fiscal/drivers/Driver.cpp', 'windows/forms/Form.h', 'layer windows beside layer fiscal'),
    ('fiscal/drivers/ui/StatusWindow.cpp', 'print/engine/ui/JobWindow.h', 'layer print/engine_ui beside layer fiscal_ui'),
    ('fiscal/drivers/Driver.cpp', 'print/engine/Job.h', 'layer print/engine beside layer fiscal'),
    ('print/engine/Job.cpp', 'controls/edits/QEdit.h', 'layer controls above layer print/engine'),
    ('print/tables/TablePrint.cpp', 'print/tables/ui/Panel.h', 'layer print/tables_ui above layer print/tables'),
    ('print/devices/ui/Dialog.cpp', 'print/tables/ui/Panel.h', 'layer print/tables_ui above layer print/devices_ui'),
    ('exchange/Edifact.cpp', 'fiscal/drivers/Driver.h', 'layer fiscal beside layer exchange'),
    ('print/devices/Printer.cpp', 'declarations/Form.h', 'layer declarations above layer print/devices'),
    ('shell/desktop/tests/DesktopTest.cpp', 'print/engine/ui/JobWindow.h', 'layer print/engine_ui above layer shell'),
    ('shell/program/dialogs/Extra.cpp', 'print/engine/ui/JobWindow.h', 'layer print/engine_ui above layer shell'),
    ('controls/gallery/main.cpp', 'shell/panel/Panel.h', 'layer shell above layer controls'),
    ('report-server/engine/main.cpp', 'print/devices/LinePrinter.h', 'layer print/devices above layer report-server'),
    # The programs' tests are no programs: they keep to their folder's layer.
    ('report-server/tests/main.cpp', 'print/tables/TablePrint.h', 'layer print/tables above layer report-server'),
    ('shell/program/tests/MenuTest.cpp', 'archive/paker/Paker.h', 'layer archive beside layer shell'),
]

# A tiny project's top CMakeLists.txt: the project's own functions (copied in), stand-ins of the outside
# libraries the lists name, and the folders that have lists.
TOP = '''cmake_minimum_required(VERSION 3.25)
project(Planted VERSION 1.0.0.0 LANGUAGES CXX)
set(VH_PRECOMPILED_HEADERS OFF)
set(VH_UNITY_BUILD OFF)
include(GoogleTest)
include(cmake/VhProject.cmake)
include(cmake/VhVersion.cmake)
foreach(outside Qt6::Core Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock)
  add_library(${outside} INTERFACE IMPORTED)
endforeach()
foreach(folder platform/rtl testing foundation database system shell report-server print/tables print/dbjobs archive
               shell/program)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
    add_subdirectory(${folder})
  endif()
endforeach()
'''

# Its folders' lists: each folder's library, its tests, and the two programs.
LISTS = {
    'CMakeLists.txt': TOP,
    'database/CMakeLists.txt': 'vh_add_library(database STATIC PCH gui DEPS foundation Qt6::Core)\n'
                               'vh_add_tests(database_tests DEPS database)\n',
    'foundation/CMakeLists.txt': 'vh_add_library(foundation STATIC\n  DEPS platform_rtl Qt6::Widgets)\n',
    'platform/rtl/CMakeLists.txt': 'vh_add_library(platform_rtl SHARED DEPS Qt6::Core)\n',
    'system/CMakeLists.txt': '# The logic and, apart, its windows.\n'
                             'vh_add_library(system STATIC DEPS database EXCLUDE "/(ui|fuzz)/")\n'
                             'vh_add_library(system_ui STATIC PCH gui DEPS system shell ONLY "/ui/")\n'
                             'vh_add_tests(system_ui_tests DIR ui DEPS system_ui Qt6::Test)\n',
    'shell/CMakeLists.txt': 'vh_add_library(shell STATIC PCH gui DEPS system Qt6::Widgets EXCLUDE "/program/")\n',
    'shell/program/CMakeLists.txt': 'vh_add_executable(LumerakQOR SOURCES main.cpp DEPS shell system_ui)\n'
                                    'add_library(shell_program_harness STATIC tests/Harness.cpp tests/Demo.cpp)\n'
                                    'target_link_libraries(shell_program_harness PUBLIC vh_testing)\n'
                                    'vh_add_tests(shell_program_tests DEPS shell_program_harness)\n',
    'archive/CMakeLists.txt': 'vh_add_library(archive STATIC DEPS system EXCLUDE "/ui/")\n'
                              'vh_add_library(archive_ui STATIC DEPS archive system_ui ONLY "/ui/")\n'
                              'vh_add_tests(archive_ui_tests DIR ui DEPS archive_ui shell_program_harness)\n',
    'report-server/CMakeLists.txt': 'vh_add_library(reportserver STATIC DEPS database)\n'
                                    'vh_add_executable(TalvoRBApi SOURCES main.cpp DEPS reportserver printtables)\n'
                                    'vh_add_tests(reportserver_tests DEPS reportserver)\n',
    'print/tables/CMakeLists.txt': 'vh_add_library(printtables STATIC DEPS reportserver EXCLUDE "/ui/")\n'
                                   'vh_add_library(printtables_ui STATIC DEPS printtables shell ONLY "/ui/")\n',
    'print/dbjobs/CMakeLists.txt': 'vh_add_library(printdbjobs STATIC DEPS printtables_ui)\n',
    'testing/CMakeLists.txt': 'add_library(vh_testing STATIC TempDir.cpp)\n'
                              'target_link_libraries(vh_testing PUBLIC Qt6::Core GTest::gtest)\n',
}

# The sources the lists build.
SOURCES = ['platform/rtl/Strings.cpp', 'testing/TempDir.cpp', 'foundation/toolbox/Lists.cpp', 'database/vhQuery.cpp',
           'database/tests/QueryTest.cpp', 'system/config/Konfig.cpp', 'system/config/ui/KonfigWindow.cpp',
           'system/ui/tests/KonfigWindowTest.cpp', 'shell/panel/Panel.cpp', 'shell/program/main.cpp',
           'shell/program/Menu.cpp', 'shell/program/tests/Harness.cpp', 'shell/program/tests/Demo.cpp',
           'shell/program/tests/MenuTest.cpp', 'archive/paker/Paker.cpp', 'archive/ui/DysData.cpp',
           'archive/ui/tests/DysDataTest.cpp', 'report-server/engine/Engine.cpp', 'report-server/main.cpp',
           'report-server/tests/EngineTest.cpp', 'print/tables/TablePrint.cpp', 'print/tables/ui/Panel.cpp',
           'print/dbjobs/Job.cpp']


def plant(root, files):
    """Writes files ({path: text}) into the tree at root."""
    for path, text in files.items():
        file = pathlib.Path(root, path)
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_text(text, encoding='utf-8')


def run_checker(files):
    """Writes files into a fresh tree and returns the include check's exit code and output lines."""
    with tempfile.TemporaryDirectory() as root:
        plant(root, files)
        done = subprocess.run([sys.executable, str(CHECKER), root], capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()


def source(include):
    return '// A planted file.\n#pragma once\n\n#include "%s"\n#include <QString>\n' % include


class CheckIncludesTest(unittest.TestCase):
    def test_a_tree_of_allowed_includes_passes(self):
        code, lines = run_checker({path: source(include) for path, include in ALLOWED})
        self.assertEqual(lines, [])
        self.assertEqual(code, 0)

    def test_each_wrong_include_fails_with_its_line(self):
        for path, include, why in WRONG:
            with self.subTest(path=path, include=include):
                files = {p: source(i) for p, i in ALLOWED if p != path}
                files[path] = source(include)
                code, lines = run_checker(files)
                self.assertEqual(lines, ['%s:4: includes %s (%s)' % (path, include, why)])
                self.assertEqual(code, 1)

    def test_an_include_written_with_spaces_or_angle_brackets_is_checked(self):
        code, lines = run_checker({'database/vhQuery.cpp': '#  include   <windows/forms/Form.h>\n'})
        self.assertEqual(lines, ['database/vhQuery.cpp:1: includes windows/forms/Form.h '
                                 '(layer windows above layer database)'])
        self.assertEqual(code, 1)

    def test_an_include_relative_to_its_file_is_checked_as_the_file_it_names(self):
        code, lines = run_checker({'system/config/ui/KonfigWindow.h': source('shell/panel/Panel.h'),
                                   'system/config/Konfig.cpp': source('ui/KonfigWindow.h'),
                                   'database/vhQuery.cpp': source('../windows/forms/Form.h'),
                                   'windows/forms/Form.h': source('controls/edits/QEdit.h'),
                                   'controls/edits/QEdit.h': source('system/config/Konfig.h')})
        self.assertEqual(lines, ['database/vhQuery.cpp:4: includes ../windows/forms/Form.h '
                                 '(layer windows above layer database)',
                                 'system/config/Konfig.cpp:4: includes ui/KonfigWindow.h '
                                 '(layer system_ui above layer system)'])
        self.assertEqual(code, 1)

    def test_the_report_servers_own_sources_include_no_widget_layer(self):
        for include, layer in [('windows/forms/vhForm.h', 'windows'), ('controls/edits/QEdit.h', 'controls'),
                               ('shell/panel/Panel.h', 'shell'), ('system/config/ui/KonfigWindow.h', 'system_ui'),
                               ('print/tables/ui/Panel.h', 'print/tables_ui')]:
            with self.subTest(include=include):
                files = {p: source(i) for p, i in ALLOWED if p != 'report-server/main.cpp'}
                files['report-server/main.cpp'] = source(include)
                code, lines = run_checker(files)
                self.assertEqual(lines, ['report-server/main.cpp:4: includes %s (layer %s is a widget layer; '
                                         'TalvoRBApi runs unattended)' % (include, layer)])
                self.assertEqual(code, 1)
        # Above its folder's layer, the logic it installs stays open to it.
        code, lines = run_checker({'report-server/main.cpp': source('print/tables/TablePrint.h')})
        self.assertEqual(lines, [])
        self.assertEqual(code, 0)

    def test_a_source_outside_every_layer_fails(self):
        code, lines = run_checker({'print/Loose.cpp': source('print/engine/Job.h')})
        self.assertEqual(lines, ['print/Loose.cpp: lies in no layer'])
        self.assertEqual(code, 1)


class CheckLinksTest(unittest.TestCase):
    """Each case is a small project configured by CMake in one build folder, which the check configures again
    with CMake's link graph: what CMake links, wherever and however a list says it, is what is checked."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.root = pathlib.Path(cls.folder.name, 'source')
        cls.build = pathlib.Path(cls.folder.name, 'build')
        cls.plant_tree(LISTS)
        done = subprocess.run([shutil.which('cmake'), '-S', str(cls.root), '-B', str(cls.build), '-G', 'Ninja'],
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError('the planted project does not configure:\n' + done.stdout + done.stderr)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    @classmethod
    def plant_tree(cls, files):
        """Makes the source tree the lists and sources given, every planted source where files have none."""
        shutil.rmtree(cls.root, ignore_errors=True)
        plant(cls.root, {path: '// A planted file.\n' for path in SOURCES})
        shutil.copytree(CMAKE_FOLDER, cls.root / 'cmake')
        plant(cls.root, files)

    def run_links(self, files):
        """Plants the tree and returns the link check's exit code and output lines."""
        self.plant_tree(files)
        done = subprocess.run([sys.executable, str(CHECKER), '--links', str(self.build)], capture_output=True,
                              text=True)
        self.assertIn(done.returncode, (0, 1), done.stderr)
        return done.returncode, done.stdout.splitlines()

    def test_links_down_the_layers_and_the_programs_links_pass(self):
        code, lines = self.run_links(LISTS)
        self.assertEqual(lines, [])
        self.assertEqual(code, 0)

    def test_an_upward_link_and_an_upward_include_both_fail(self):
        files = dict(LISTS)
        files['database/CMakeLists.txt'] += 'target_link_libraries(database PRIVATE system_ui)\n'
        files['database/vhQuery.cpp'] = source('system/config/ui/KonfigWindow.h')
        code, lines = self.run_links(files)
        included = subprocess.run([sys.executable, str(CHECKER), str(self.root)], capture_output=True, text=True)
        self.assertEqual(included.stdout.splitlines() + lines,
                         ['database/vhQuery.cpp:4: includes system/config/ui/KonfigWindow.h '
                          '(layer system_ui above layer database)',
                          'database/CMakeLists.txt:3: target database links system_ui '
                          '(layer system_ui above layer database)',
                          'report-server/CMakeLists.txt:2: target TalvoRBApi links system_ui through '
                          'reportserver -> database (layer system_ui is a widget layer; TalvoRBApi runs unattended)',
                          'report-server/CMakeLists.txt:3: target reportserver_tests links system_ui through '
                          'reportserver -> database (layer system_ui is a widget layer; reportserver_tests runs '
                          'unattended)'])
        self.assertEqual((included.returncode, code), (1, 1))
    def check_each(self, cases):
        """Plants each case's lists over the tree's and expects the one line given."""
        for lists, line in cases:
            with self.subTest(lists=lists):
                code, lines = self.run_links({**LISTS, **lists})
                self.assertEqual(lines, [line])
                self.assertEqual(code, 1)

    def test_each_wrong_link_fails_with_its_line(self):
        self.check_each([
            ({'foundation/CMakeLists.txt': 'vh_add_library(foundation STATIC DEPS platform_rtl\n  database)\n'},
             'foundation/CMakeLists.txt:1: target foundation links database (layer database above layer foundation)'),
            ({'system/CMakeLists.txt': 'vh_add_library(system STATIC DEPS reportserver EXCLUDE "/(ui|fuzz)/")\n'
                                       'vh_add_library(system_ui STATIC DEPS system shell ONLY "/ui/")\n'},
             'system/CMakeLists.txt:1: target system links reportserver (layer report-server beside layer system)'),
            ({'database/CMakeLists.txt': 'vh_add_library(database STATIC DEPS foundation)\n'
                                         'vh_add_tests(database_tests DEPS database shell)\n'},
             'database/CMakeLists.txt:2: target database_tests links shell (layer shell above layer database)'),
            ({'shell/CMakeLists.txt': 'vh_add_library(shell STATIC DEPS system vh_testing)\n'},
             'shell/CMakeLists.txt:1: target shell links vh_testing '
             '(layer testing is for tests only, not for layer shell)'),
            # A library with one source outside the tests is no test support.
            ({'shell/program/CMakeLists.txt': 'add_library(shell_program_harness STATIC tests/Harness.cpp Menu.cpp)\n'
                                              'target_link_libraries(shell_program_harness PUBLIC vh_testing)\n'},
             'shell/program/CMakeLists.txt:2: target shell_program_harness links vh_testing '
             '(layer testing is for tests only, not for layer shell)'),
            # The programs' test programs link by their folder's layer, as every test does.
            ({'report-server/CMakeLists.txt': 'vh_add_library(reportserver STATIC DEPS database)\n'
                                              'vh_add_tests(reportserver_tests DEPS reportserver printtables)\n'},
             'report-server/CMakeLists.txt:2: target reportserver_tests links printtables '
             '(layer print/tables above layer report-server)'),
            ({'shell/program/CMakeLists.txt': 'vh_add_executable(LumerakQOR SOURCES main.cpp DEPS shell archive)\n'
                                              'vh_add_tests(shell_program_tests DEPS archive)\n'},
             'shell/program/CMakeLists.txt:2: target shell_program_tests links archive '
             '(layer archive beside layer shell)'),
            # A test that runs a higher layer's program lives with that layer's tests.
            ({'database/CMakeLists.txt': LISTS['database/CMakeLists.txt']
              + 'add_dependencies(database_tests LumerakQOR)\n'},
             'database/CMakeLists.txt:3: target database_tests depends on LumerakQOR '
             '(layer shell above layer database)'),
            # One library of two layers' sources lies in neither.
            ({'system/CMakeLists.txt': 'vh_add_library(system STATIC DEPS database)\n'},
             'system/CMakeLists.txt:1: target system is built of sources of layers system and system_ui'),
        ])

    def test_a_link_is_seen_wherever_and_however_a_list_makes_it(self):
        self.check_each([
            ({'CMakeLists.txt': TOP + 'target_link_libraries(foundation PUBLIC system)\n'},
             'CMakeLists.txt:%d: target foundation links system (layer system above layer foundation)'
             % (TOP.count('\n') + 1)),
            ({'database/CMakeLists.txt': 'set(logic system)\n'
                                         'vh_add_library(database STATIC DEPS foundation ${logic})\n'},
             'database/CMakeLists.txt:2: target database links system (layer system above layer database)'),
            ({'database/CMakeLists.txt': 'vh_add_library(database STATIC DEPS foundation '
                                         '$<$<PLATFORM_ID:Linux>:system>)\n'},
             'database/CMakeLists.txt:1: target database links system (layer system above layer database)'),
        ])

    def test_the_report_server_links_no_widget_library_even_through_another(self):
        lists = 'vh_add_library(reportserver STATIC DEPS database)\nvh_add_executable(%s)\n'
        self.check_each([
            ({'report-server/CMakeLists.txt': lists % 'TalvoRBApi SOURCES main.cpp DEPS reportserver system_ui'},
             'report-server/CMakeLists.txt:2: target TalvoRBApi links system_ui '
             '(layer system_ui is a widget layer; TalvoRBApi runs unattended)'),
            ({'report-server/CMakeLists.txt': lists % 'TalvoRBApi SOURCES main.cpp DEPS reportserver printdbjobs'},
             'report-server/CMakeLists.txt:2: target TalvoRBApi links printtables_ui through printdbjobs '
             '(layer print/tables_ui is a widget layer; TalvoRBApi runs unattended)'),
            # A link no call of the lists shows, on a library the build is also ordered after: the program's link
            # itself shows it.
            ({'report-server/CMakeLists.txt':
              lists % 'TalvoRBApi SOURCES main.cpp DEPS reportserver'
              + 'set_property(TARGET TalvoRBApi APPEND PROPERTY LINK_LIBRARIES system_ui)\n'
              + 'add_dependencies(TalvoRBApi system_ui)\n'},
             'report-server/CMakeLists.txt:2: target TalvoRBApi links system_ui '
             '(layer system_ui is a widget layer; TalvoRBApi runs unattended)'),
        ])


if __name__ == '__main__':
    unittest.main()
