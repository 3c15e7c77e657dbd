# `make rpm-package`: the RPM, murv-VERSION-1.ARCH.rpm, built by CPack from
# packaging/murv-rpm.in, with the binary and the compressed man page of
# the Debian package and the licence. Included after debian.cmake, whose
# description and man page it shares; needs rpmbuild.
set(CPACK_RPM_USER_BINARY_SPECFILE ${PROJECT_SOURCE_DIR}/packaging/murv-rpm.in)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
# The project's address, as the Debian copyright file gives it.
file(STRINGS packaging/copyright CPACK_RPM_PACKAGE_URL REGEX "^Source: ")
string(REGEX REPLACE "^Source: " "" CPACK_RPM_PACKAGE_URL "${CPACK_RPM_PACKAGE_URL}")
# RPM's name of the architecture built for, which rpmbuild takes as
# --target; the same as GNU's but for ppc64le.
string(REPLACE powerpc64le ppc64le CPACK_RPM_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_MURV_MAINTAINER ${MURV_MAINTAINER})

install(FILES ${murv_deb_doc}/murv.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT rpm EXCLUDE_FROM_ALL)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/licenses/murv
  COMPONENT rpm EXCLUDE_FROM_ALL)
set(CPACK_RPM_COMPONENT_INSTALL ON)
