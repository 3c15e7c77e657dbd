# `make dos-package`: build-dos/murv.zip in the layout of a FreeDOS
# package, with 8.3 names and DOS line ends. The example batch file goes
# with the documentation in DOC/MURV, where FreeDOS keeps a package's
# documents and samples; BIN is for the programs that go on the PATH.
# Needs mandoc and zip.

# The LSM file with the version filled in, less the comment lines above
# Begin3, which an LSM file must start with.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/murv.lsm.in murv_lsm REGEX "^[^#]")
list(JOIN murv_lsm "\n" murv_lsm)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/murv.lsm CONTENT "${murv_lsm}\n" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/murv.lsm.in)
include(${CMAKE_CURRENT_LIST_DIR}/zip-package.cmake)
murv_zip_package(dos_package ${CMAKE_BINARY_DIR}/murv.zip DEPENDS murv.elf FILES
  "APPINFO/MURV.LSM|text|${CMAKE_BINARY_DIR}/murv.lsm"
  "BIN/MURV.COM|program|${CMAKE_BINARY_DIR}/murv.com"
  "DOC/MURV/LICENSE.TXT|text|${PROJECT_SOURCE_DIR}/LICENSE"
  "DOC/MURV/MURV.TXT|manual|${PROJECT_SOURCE_DIR}/src/murv.1"
  "DOC/MURV/MENU.BAT|text|${PROJECT_SOURCE_DIR}/examples/menu.bat")
