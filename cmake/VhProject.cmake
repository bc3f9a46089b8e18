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

# vh_add_library(<name> STATIC|SHARED [DEPS <targets>...] [PCH <headers>...] [EXCLUDE <regex>])
# Builds every source under the calling folder (tests and benchmarks excepted).
function(vh_add_library name kind)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS;PCH" ${ARGN})
  vh_glob_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  add_library(${name} ${kind} ${sources})
  target_compile_options(${name} PRIVATE ${VH_WARNINGS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  endif()
endfunction()

# vh_add_tests(<name> DEPS <targets>...): one GoogleTest executable from <folder>/tests/*.cpp.
function(vh_add_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${VH_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vh_testing GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  vh_attach_version_block(${name})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# vh_add_benchmark(<name> DEPS <targets>...): Google Benchmark executable from <folder>/bench/*.cpp.
# Built with the rest, never run by the test command.
function(vh_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${VH_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vh_testing benchmark::benchmark)
  vh_attach_version_block(${name})
endfunction()

# vh_add_executable(<name> SOURCES <files>... DEPS <targets>...): a program of the system.
function(vh_add_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VH_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  vh_attach_version_block(${name})
endfunction()
