# Project conventions: one library per folder, sources found by glob, tests in <folder>/tests,
# benchmarks in <folder>/bench, warnings as errors on our own code.

set(VH_WARNINGS -Wall -Wextra -Werror)

function(vh_glob_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    ${dir}/*.cpp ${dir}/*.h)
  # Tests, benchmarks and program entry points are not part of a folder's library.
  list(FILTER found EXCLUDE REGEX "/(tests|bench)/|/main\\.cpp$")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Precompiled headers: three shared sets, each built once and reused by every target whose compile
# flags match, so that the Qt, standard and GoogleTest headers are parsed once per build instead of
# once per translation unit. Only headers from outside the project belong here: a change to one of our
# own headers must not rebuild everything. Code that does not draw never gets Qt Widgets.
set(VH_PCH_CORE
  <algorithm> <array> <cmath> <cstdint> <cstring> <exception> <functional> <limits> <memory> <optional>
  <utility> <vector>
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QLocale> <QObject>
  <QRegularExpression> <QSaveFile> <QString> <QStringDecoder> <QStringList> <QVariant> <QtDebug>)
set(VH_PCH_GUI ${VH_PCH_CORE}
  <QApplication> <QCoreApplication> <QDialog> <QFont> <QLabel> <QPainter> <QPixmap> <QPlainTextEdit>
  <QPointer> <QPushButton> <QTimer> <QVBoxLayout> <QWidget>)
set(VH_PCH_TEST ${VH_PCH_GUI}
  <gtest/gtest.h> <QElapsedTimer> <QJsonArray> <QJsonDocument> <QProcess>)

option(VH_PRECOMPILED_HEADERS "Precompile the Qt, standard and GoogleTest headers" ON)

# A target that only holds a precompiled header for others to reuse.
function(_vh_pch_holder name)
  cmake_parse_arguments(ARG "" "" "DEPS;HEADERS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/vh_pch/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Holds the precompiled header ${name}.\n")
  endif()
  add_library(${name} OBJECT ${source})
  target_compile_options(${name} PRIVATE ${VH_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

if(VH_PRECOMPILED_HEADERS)
  _vh_pch_holder(vh_pch_core DEPS Qt6::Core HEADERS ${VH_PCH_CORE})
  _vh_pch_holder(vh_pch_gui DEPS Qt6::Core Qt6::Gui Qt6::Widgets HEADERS ${VH_PCH_GUI})
  _vh_pch_holder(vh_pch_test
    DEPS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network GTest::gtest GTest::gmock HEADERS ${VH_PCH_TEST})
endif()

# vh_use_pch(<target> core|gui|test): the target reuses one of the shared precompiled headers.
function(vh_use_pch target set)
  if(VH_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM vh_pch_${set})
  endif()
endfunction()

# Unity builds: a folder's sources are compiled a few at a time in one translation unit. File-local
# helpers therefore need names unique within their folder's library (or test executable).
option(VH_UNITY_BUILD "Compile each folder's sources in batches (unity build)" ON)
set(VH_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")

function(_vh_unity target)
  if(VH_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VH_UNITY_BATCH_SIZE})
    # g++ takes every source of a batch for a header of the batch file and warns about its types from
    # an anonymous namespace used in named classes (a test fixture, a private node type). In a source
    # file that is correct code, so the warning is off where sources are batched.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# vh_add_library(<name> STATIC|SHARED [DEPS <targets>...] [PCH core|gui] [EXCLUDE <regex>] [ONLY <regex>]
#                [NO_UNITY])
# Builds every source under the calling folder (tests and benchmarks excepted); EXCLUDE drops the
# sources whose path matches, ONLY keeps just those (a folder holding two layers, such as system/ and
# the ui/ parts of its areas). PCH names the shared precompiled header: gui for code that draws (links
# Qt Widgets), core otherwise (the default).
function(vh_add_library name kind)
  cmake_parse_arguments(ARG "NO_UNITY" "EXCLUDE;ONLY;PCH" "DEPS" ${ARGN})
  vh_glob_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(ARG_ONLY)
    list(FILTER sources INCLUDE REGEX "${ARG_ONLY}")
  endif()
  add_library(${name} ${kind} ${sources})
  target_compile_options(${name} PRIVATE ${VH_WARNINGS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if(NOT ARG_PCH)
    set(ARG_PCH core)
  endif()
  vh_use_pch(${name} ${ARG_PCH})
  if(NOT ARG_NO_UNITY)
    _vh_unity(${name})
  endif()
endfunction()

# vh_add_tests(<name> DEPS <targets>... [DIR <sub-folder>] [UNITY] [PER_CASE <suites>...]): one GoogleTest
# executable from <folder>/tests/*.cpp, or from <folder>/<sub-folder>/tests/*.cpp for a second target of the
# folder. ctest runs each suite as one process; the PER_CASE suites run one process per case.
# Test sources are full of file-local helpers with everyday names (a definition, a reader, a fixture),
# so a folder batches them only when it says UNITY and keeps those names unique.
function(vh_add_tests name)
  cmake_parse_arguments(ARG "UNITY" "DIR" "DEPS;PER_CASE" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DIR)
    set(dir ${dir}/${ARG_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp ${dir}/tests/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${VH_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vh_testing GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  vh_use_pch(${name} test)
  if(ARG_UNITY)
    _vh_unity(${name})
  endif()
  vh_attach_version_block(${name})
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${name}> -D CTEST_FILE=${ctest_file}
            -D WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR} "-D PER_CASE=${ARG_PER_CASE}" -D TIMEOUT=600
            -P ${PROJECT_SOURCE_DIR}/cmake/VhDiscoverSuites.cmake
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${ctest_file}]==])\n  include([==[${ctest_file}]==])\n"
    "else()\n  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# vh_add_benchmark(<name> DEPS <targets>... [DIR <sub-folder>]): Google Benchmark executable from
# <folder>/bench/*.cpp, or from <folder>/<sub-folder>/bench/*.cpp for a second target of the folder.
# Built with the rest, never run by the test command.
function(vh_add_benchmark name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DIR)
    set(dir ${dir}/${ARG_DIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/bench/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${VH_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vh_testing benchmark::benchmark)
  vh_use_pch(${name} test)
  vh_attach_version_block(${name})
endfunction()

# vh_add_executable(<name> SOURCES <files>... DEPS <targets>... [PCH core|gui]): a program of the system.
function(vh_add_executable name)
  cmake_parse_arguments(ARG "" "PCH" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VH_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if(ARG_PCH)
    vh_use_pch(${name} ${ARG_PCH})
  endif()
  vh_attach_version_block(${name})
endfunction()

# vh_add_fuzzer(<name> COMMENT <text> SOURCES <files>... [HEADERS <files>...] [QT <components>...]
#               [FLAGS <flags>...] [LINK <items>...] [DEPENDS <targets>...]): a libFuzzer program bin/<name>,
# built on request only (`cmake --build build --target <name>`) and only when clang++ is installed (the project
# compiles with gcc). Its sources (relative ones are of the calling folder) are compiled by clang with the
# fuzzer's instrumentation and linked with the gcc-built items of LINK, the runtime library and the Qt libraries
# named.
function(vh_add_fuzzer name)
  cmake_parse_arguments(ARG "" "COMMENT" "SOURCES;HEADERS;QT;FLAGS;LINK;DEPENDS" ${ARGN})
  find_program(VH_CLANGXX clang++)
  if(NOT VH_CLANGXX)
    return()
  endif()
  set(includes)
  set(qt_libraries)
  foreach(component IN LISTS ARG_QT)
    find_package(Qt6 REQUIRED COMPONENTS ${component})
    get_target_property(dirs Qt6::${component} INTERFACE_INCLUDE_DIRECTORIES)
    list(APPEND includes ${dirs})
    list(APPEND qt_libraries $<TARGET_LINKER_FILE:Qt6::${component}>)
  endforeach()
  list(REMOVE_DUPLICATES includes)
  list(TRANSFORM includes PREPEND "-I")
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
  list(TRANSFORM ARG_HEADERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
  set(program ${CMAKE_BINARY_DIR}/bin/${name})
  add_custom_command(
    OUTPUT ${program}
    COMMAND ${VH_CLANGXX} -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -I${PROJECT_SOURCE_DIR}
            ${includes} ${ARG_FLAGS} ${ARG_SOURCES} ${ARG_LINK} $<TARGET_LINKER_FILE:platform_rtl> ${qt_libraries}
            -Wl,-rpath,$<TARGET_FILE_DIR:platform_rtl> -o ${program}
    DEPENDS ${ARG_SOURCES} ${ARG_HEADERS} ${ARG_DEPENDS} platform_rtl
    COMMAND_EXPAND_LISTS
    COMMENT "${ARG_COMMENT}")
  add_custom_target(${name} DEPENDS ${program})
endfunction()
