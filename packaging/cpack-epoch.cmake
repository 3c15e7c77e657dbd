# Read by cpack before each generator packs: the packages' file times are
# SOURCE_DATE_EPOCH, which CPack and rpmbuild take from their environment,
# and are to be the time that the build found, whatever the environment of
# this run. Each generator packs the binary and its own files; a package
# that a missing tool would make wrong is refused.
file(STRINGS ${CPACK_MURV_EPOCH_FILE} epoch)
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
if(NOT CPACK_MURV_STRIP)
  message(FATAL_ERROR "no strip found for the compiler: the packaged murv would keep its symbols")
endif()
if(CPACK_GENERATOR STREQUAL "RPM")
  set(CPACK_COMPONENTS_ALL Unspecified rpm)
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/rpm-times.cmake)
elseif(CPACK_GENERATOR STREQUAL "DEB")
  # Debian's name of the architecture built for, by the compiler's multiarch
  # triple. CPack's own guess would be the build machine's, or i386 where
  # there is no dpkg; dpkg-architecture's, for no triple, this machine's.
  if(NOT CPACK_MURV_MULTIARCH)
    message(FATAL_ERROR "the compiler names no multiarch triple, by which the package "
      "names its architecture")
  endif()
  execute_process(COMMAND dpkg-architecture -t ${CPACK_MURV_MULTIARCH} -qDEB_HOST_ARCH
    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    message(FATAL_ERROR "dpkg-architecture (Debian: dpkg-dev) names no architecture for "
      "${CPACK_MURV_MULTIARCH}: ${failed}")
  endif()
endif()
