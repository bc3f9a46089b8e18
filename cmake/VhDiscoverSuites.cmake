# Run after a test executable is built: lists its GoogleTest cases and writes one ctest entry per suite,
# so that a suite's fixtures and the process start (the embedded Firebird engine, Qt) are paid once per
# suite instead of once per case. The suites named in PER_CASE, whose every case starts a program of its
# own, keep one entry per case so that one long suite does not hold up the whole run. Disabled cases (the
# child-process halves of tests) get no entry.
#
# Input variables: TEST_EXECUTABLE, CTEST_FILE, WORKING_DIR, PER_CASE (a list), TIMEOUT.

cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listing_result)
if(NOT listing_result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${listing_result}):\n${listing}\n${listing_errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(properties "WORKING_DIRECTORY [==[${WORKING_DIR}]==] ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT ${TIMEOUT}")
set(script "")
set(seen "")
set(suite "")
set(listed_suite "")
foreach(line IN LISTS lines)
  # A parameterised case carries a comment with its parameter.
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND seen "${suite}")
  elseif(line MATCHES "^  +(.+)$")
    set(case "${CMAKE_MATCH_1}")
    if(case MATCHES "^DISABLED_" OR suite MATCHES "^DISABLED_")
      continue()
    endif()
    if(suite IN_LIST PER_CASE)
      string(APPEND script
        "add_test([==[${suite}.${case}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.${case}]==])\n"
        "set_tests_properties([==[${suite}.${case}]==] PROPERTIES ${properties} COST 1000)\n")
    elseif(NOT suite STREQUAL listed_suite)
      set(listed_suite "${suite}")
      string(APPEND script
        "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${suite}]==] PROPERTIES ${properties})\n")
    endif()
  endif()
endforeach()

# A suite renamed without its entry here would quietly lose its per-case runs.
foreach(named IN LISTS PER_CASE)
  if(NOT named IN_LIST seen)
    message(FATAL_ERROR "${TEST_EXECUTABLE} has no suite ${named} to run per case")
  endif()
endforeach()

file(WRITE "${CTEST_FILE}" "${script}")
