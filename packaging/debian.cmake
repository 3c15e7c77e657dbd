# The Debian package. Debian wants the man page and changelog compressed and
# a copyright file; they go into the package only, not into `make install`.
set(MURV_MAINTAINER "murv developers <murv@example.org>" CACHE STRING
  "Maintainer named in the Debian package and its changelog")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME murv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${MURV_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "place the cursor and read a typed choice for a script")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "murv moves the cursor to a row and column given on its command line,
reads one short reply line and exits with the position of the answer
typed, so that a shell script can branch on the status. It writes no
prompt of its own: the script draws the screen. Matching folds ASCII
case, needs the whole answer, and the first match wins.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The compiler's multiarch triple, by which packaging/cpack-epoch.cmake
# names the architecture built for, and the strip that CPack strips with.
set(CPACK_MURV_MULTIARCH ${CMAKE_LIBRARY_ARCHITECTURE})
set(CPACK_MURV_STRIP ${CMAKE_STRIP})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(murv_deb_doc ${CMAKE_BINARY_DIR}/deb-doc)
file(MAKE_DIRECTORY ${murv_deb_doc})
configure_file(packaging/changelog.in ${murv_deb_doc}/changelog @ONLY)
add_custom_command(OUTPUT ${murv_deb_doc}/murv.1.gz ${murv_deb_doc}/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/src/murv.1 > ${murv_deb_doc}/murv.1.gz
  COMMAND gzip -9n -c ${murv_deb_doc}/changelog > ${murv_deb_doc}/changelog.gz
  DEPENDS src/murv.1 ${murv_deb_doc}/changelog)
add_custom_target(deb_doc ALL DEPENDS ${murv_deb_doc}/murv.1.gz ${murv_deb_doc}/changelog.gz)

install(FILES ${murv_deb_doc}/changelog.gz packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${murv_deb_doc}/murv.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT deb EXCLUDE_FROM_ALL)
if(MURV_STATIC OR NOT MURV_LIBC)
  install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME murv COMPONENT deb EXCLUDE_FROM_ALL)
endif()

# The same time on every file, whenever it is packed.
set(CPACK_MURV_EPOCH_FILE ${murv_epoch_file})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack-epoch.cmake)

# The binary, and the compressed pages in place of the plain man page.
set(CPACK_COMPONENTS_ALL Unspecified deb)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
