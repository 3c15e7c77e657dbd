# Writes OUT with the time, in seconds since 1970 UTC, that every time stamp
# in murv's zips and packages takes: SOURCE_DATE_EPOCH from the environment,
# else the time in SOURCE_DIR/source-date-epoch, which a release archive
# (`make dist`) holds, else the last commit's time where SOURCE_DIR is a git
# checkout, else the day of the first release. OUT changes only when that
# time does, so that what depends on it is made again only then. A script
# for `cmake -P`.
# usage: cmake [-DGIT=git] -DSOURCE_DIR=DIR -DOUT=FILE -P source-date.cmake
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${epoch}', not a number of seconds")
  endif()
elseif(EXISTS ${SOURCE_DIR}/source-date-epoch)
  file(STRINGS ${SOURCE_DIR}/source-date-epoch epoch LIMIT_COUNT 1)
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${SOURCE_DIR}/source-date-epoch holds '${epoch}', not a number of seconds")
  endif()
else()
  set(epoch 1797897600) # 2026-12-22 00:00 UTC
  if(GIT AND EXISTS ${SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(commit_time MATCHES "^[0-9]+$")
      set(epoch ${commit_time})
    endif()
  endif()
endif()
file(CONFIGURE OUTPUT ${OUT} CONTENT "${epoch}\n")
