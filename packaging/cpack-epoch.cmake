# Read by cpack before it packs: the packages' file times are
# SOURCE_DATE_EPOCH, which CPack and rpmbuild take from their environment,
# and are to be the time that the build found, whatever the environment of
# this run. Each generator packs the binary and its own files.
file(STRINGS ${CPACK_MURV_EPOCH_FILE} epoch)
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
if(CPACK_GENERATOR STREQUAL "RPM")
  set(CPACK_COMPONENTS_ALL Unspecified rpm)
endif()
