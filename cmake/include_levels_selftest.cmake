# Runs the include-level check over a source tree whose faults are known and fails unless
# it fails and names each of them as expected.txt lists (file relative to the tree).
#   cmake -DCASE_DIR=<dir with src/ and expected.txt> -P include_levels_selftest.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CASE_DIR}/src -P ${CMAKE_CURRENT_LIST_DIR}/check_include_levels.cmake
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
string(REPLACE "${CASE_DIR}/src/" "" all "${all}")
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${all}")
if(rc EQUAL 0)
  message(FATAL_ERROR "The check passed a tree with known faults:\n${all}")
endif()
file(STRINGS ${CASE_DIR}/expected.txt expected)
foreach(line IN LISTS expected)
  string(FIND "${flat}" "${line}" pos)
  if(pos LESS 0)
    message(FATAL_ERROR "The check did not print\n  ${line}\nIt printed:\n${all}")
  endif()
endforeach()
