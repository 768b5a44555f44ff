# Registers the tests of a gtest binary with ctest when ctest starts: one entry per suite, so that a
# suite's tests share one process, except for the suites named in SPLIT_SUITES, which get one entry
# per test (long or slow tests that ctest -j should run side by side).
#
# Set by the include file that tests/CMakeLists.txt writes: TEST_BINARY, TEST_WORKDIR, LABEL,
# SPLIT_SUITES, SPLIT_LABEL.
if(NOT EXISTS "${TEST_BINARY}")
  add_test(NAME "${LABEL}.NOT_BUILT" COMMAND "${TEST_BINARY}")
  return()
endif()
execute_process(COMMAND "${TEST_BINARY}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKDIR}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 60)
if(NOT listed EQUAL 0)
  add_test(NAME "${LABEL}.LISTING_FAILED" COMMAND "${TEST_BINARY}" --gtest_list_tests)
  return()
endif()

function(register name filter label)
  add_test("${name}" "${TEST_BINARY}" "--gtest_filter=${filter}")
  set_tests_properties("${name}" PROPERTIES LABELS "${label}" WORKING_DIRECTORY "${TEST_WORKDIR}")
endfunction()

string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(split FALSE)
foreach(line IN LISTS lines)
  # A suite line ends in its name and a dot; a test line starts with blanks. Both may carry a
  # comment naming the parameter.
  string(REGEX REPLACE "  *#.*$" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^.*/" "" bare "${suite}")
    list(FIND SPLIT_SUITES "${bare}" found)
    if(found GREATER -1)
      set(split TRUE)
    else()
      set(split FALSE)
      register("${suite}" "${suite}.*" "${LABEL}")
    endif()
  elseif(split AND line MATCHES "^ +([^ ]+)$")
    register("${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}" "${SPLIT_LABEL}")
  endif()
endforeach()
