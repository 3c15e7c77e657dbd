# `make rpm-package`: the RPM, murv-VERSION-1.ARCH.rpm, built by CPack from
# packaging/murv-rpm.in, with the binary and the compressed man page of
# the Debian package and the licence. Included after debian.cmake, whose
# description, man page and changelog it shares; needs rpmbuild.
set(CPACK_RPM_USER_BINARY_SPECFILE ${PROJECT_SOURCE_DIR}/packaging/murv-rpm.in)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
# The project's address, as the Debian copyright file gives it.
file(STRINGS packaging/copyright CPACK_RPM_PACKAGE_URL REGEX "^Source: ")
string(REGEX REPLACE "^Source: " "" CPACK_RPM_PACKAGE_URL "${CPACK_RPM_PACKAGE_URL}")
# RPM's name of the architecture built for, which rpmbuild takes as
# --target: its row's of platforms/linux.txt (ppc64le), else GNU's.
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
foreach(row IN LISTS murv_linux_rows)
  string(REPLACE "|" ";" row "${row}")
  list(POP_FRONT row name triple build qemu rpm)
  if(triple MATCHES "^${CMAKE_SYSTEM_PROCESSOR}-" AND NOT rpm STREQUAL "-")
    set(CPACK_RPM_PACKAGE_ARCHITECTURE ${rpm})
  endif()
endforeach()

# The RPM's changelog, from the Debian one (debian.cmake), entry by entry:
# its version with the RPM's release, its day, its maintainer and its items.
file(READ ${murv_deb_doc}/changelog murv_text)
string(ASCII 31 murv_semicolon)
string(REPLACE ";" "${murv_semicolon}" murv_text "${murv_text}")
string(REPLACE "\n" ";" murv_lines "${murv_text}")
set(murv_rpm_changelog "")
foreach(line IN LISTS murv_lines)
  string(REPLACE "${murv_semicolon}" ";" line "${line}")
  if(line MATCHES "^murv \\(([^)]+)\\)")
    set(murv_version ${CMAKE_MATCH_1})
    set(murv_items "")
  elseif(line MATCHES "^  \\* (.*)")
    string(APPEND murv_items "- ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^    (.*)")
    string(APPEND murv_items "  ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^ -- (.+)  ([A-Z][a-z]+), ([0-9]+) ([A-Z][a-z]+) ([0-9]+) ")
    if(murv_rpm_changelog)
      string(APPEND murv_rpm_changelog "\n")
    endif()
    string(APPEND murv_rpm_changelog "* ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${CMAKE_MATCH_3} "
      "${CMAKE_MATCH_5} ${CMAKE_MATCH_1} - ${murv_version}-${CPACK_RPM_PACKAGE_RELEASE}\n"
      "${murv_items}")
  elseif(NOT line STREQUAL "")
    message(FATAL_ERROR "packaging/changelog.in: no RPM changelog for this line: ${line}")
  endif()
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/rpm-changelog "${murv_rpm_changelog}")
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_BINARY_DIR}/rpm-changelog)

install(FILES ${murv_deb_doc}/murv.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT rpm EXCLUDE_FROM_ALL)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/licenses/murv
  COMPONENT rpm EXCLUDE_FROM_ALL)
set(CPACK_RPM_COMPONENT_INSTALL ON)
