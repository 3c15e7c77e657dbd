# Read by cpack before it packs: the Debian package's file times are
# SOURCE_DATE_EPOCH, which CPack takes from its environment, and are to be
# the time that the build found, whatever the environment of this run.
file(STRINGS ${CPACK_MURV_EPOCH_FILE} epoch)
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
