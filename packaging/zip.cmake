# Zips FILES, named relative to DIR, into OUT in that order, so that the
# same files give the same zip: every file's time is the one in EPOCH_FILE
# (seconds since 1970 UTC) and its mode 644, or 755 for the PROGRAMS among
# them, whatever the umask; zip -X stores no owner and no extra times. A
# script for `cmake -P`.
# usage: cmake -DZIP=zip -DOUT=FILE -DDIR=DIR -DEPOCH_FILE=F "-DFILES=a;b"
#          ["-DPROGRAMS=a"] -P zip.cmake
cmake_minimum_required(VERSION 3.21)
file(STRINGS ${EPOCH_FILE} epoch)
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
string(TIMESTAMP stamp "%Y%m%d%H%M.%S" UTC)
# zip keeps DOS times, which are local, and touch -t takes local times:
# whatever the zone, the zip holds the time of day in UTC.
foreach(file IN LISTS FILES)
  if(file IN_LIST PROGRAMS)
    set(mode WORLD_EXECUTE GROUP_EXECUTE OWNER_EXECUTE)
  else()
    set(mode "")
  endif()
  file(CHMOD ${DIR}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ ${mode})
endforeach()
execute_process(COMMAND touch -t ${stamp} ${FILES} WORKING_DIRECTORY ${DIR}
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${OUT})
execute_process(COMMAND ${ZIP} -q -X -9 ${OUT} ${FILES} WORKING_DIRECTORY ${DIR}
  COMMAND_ERROR_IS_FATAL ANY)
