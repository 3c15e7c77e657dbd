# Read by cpack before it packs: the Debian package's file times are
# SOURCE_DATE_EPOCH, which CPack takes from its environment, and are to be
# the time that configure found, whatever the environment of this run.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_MURV_EPOCH})
