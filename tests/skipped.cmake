# Run by ctest after the tests (CTEST_CUSTOM_POST_TEST): names each suite of
# the last run that printed a line saying it was skipped, with that line,
# since ctest itself shows no output of a skipped test. Reads only
# Testing/Temporary/LastTest.log in the current directory.
# usage: cmake -P skipped.cmake
set(log Testing/Temporary/LastTest.log)
if(NOT EXISTS ${log})
  return()
endif()
file(STRINGS ${log} lines)
set(name "")
set(in_output OFF)
set(report "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9]+/[0-9]+ Test: (.*)$")
    set(name "${CMAKE_MATCH_1}")
  elseif(line STREQUAL "Output:")
    set(in_output ON)
  elseif(line STREQUAL "<end of output>")
    set(in_output OFF)
  elseif(in_output AND line MATCHES "[Ss]kipped")
    string(APPEND report "  ${name}: ${line}\n")
  endif()
endforeach()
if(report)
  message("Skipped, with the reason each gave:\n${report}")
endif()
