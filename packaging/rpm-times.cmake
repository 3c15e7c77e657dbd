# Run by cpack once it has installed the RPM's files, before rpmbuild packs
# them (CPACK_PRE_BUILD_SCRIPTS): gives every file and folder the time
# SOURCE_DATE_EPOCH. rpmbuild can only bring a later time down to it, and
# an installed file keeps its source's time, or its build's, often earlier.
string(TIMESTAMP stamp "%Y%m%d%H%M.%S" UTC)
file(GLOB_RECURSE staged LIST_DIRECTORIES true ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 touch -t ${stamp} ${staged}
  COMMAND_ERROR_IS_FATAL ANY)
