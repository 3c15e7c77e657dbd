# `make dos-package`: build-dos/murv.zip in the layout of a FreeDOS
# package, with 8.3 names and DOS line ends. The example batch file goes
# with the documentation in DOC/MURV, where FreeDOS keeps a package's
# documents and samples; BIN is for the programs that go on the PATH.
# Needs mandoc and zip.

# The LSM file with the version and the release's day filled in, the day
# from the changelog's top entry, less the comment lines above Begin3,
# which an LSM file must start with.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog.in murv_signed REGEX "^ -- ")
list(GET murv_signed 0 murv_signed)
if(NOT murv_signed MATCHES "  [A-Z][a-z]+, ([0-9]+) ([A-Z][a-z]+) ([0-9]+) ")
  message(FATAL_ERROR "packaging/changelog.in: no day in its top entry: ${murv_signed}")
endif()
set(murv_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND murv_months ${CMAKE_MATCH_2} murv_month)
if(murv_month EQUAL -1)
  message(FATAL_ERROR "packaging/changelog.in: no such month: ${CMAKE_MATCH_2}")
endif()
# Two digits each: the last two of 101 to 112, and of 101 to 131.
math(EXPR murv_month "101 + ${murv_month}")
math(EXPR murv_day "100 + ${CMAKE_MATCH_1}")
string(SUBSTRING ${murv_month} 1 2 murv_month)
string(SUBSTRING ${murv_day} 1 2 murv_day)
set(murv_release_day ${CMAKE_MATCH_3}-${murv_month}-${murv_day})
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/murv.lsm.in murv_lsm REGEX "^[^#]")
list(JOIN murv_lsm "\n" murv_lsm)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/murv.lsm CONTENT "${murv_lsm}\n" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/murv.lsm.in ${CMAKE_CURRENT_LIST_DIR}/changelog.in)
include(${CMAKE_CURRENT_LIST_DIR}/zip-package.cmake)
murv_zip_package(dos_package ${CMAKE_BINARY_DIR}/murv.zip DEPENDS murv.elf FILES
  "APPINFO/MURV.LSM|text|${CMAKE_BINARY_DIR}/murv.lsm"
  "BIN/MURV.COM|program|${CMAKE_BINARY_DIR}/murv.com"
  "DOC/MURV/LICENSE.TXT|text|${PROJECT_SOURCE_DIR}/LICENSE"
  "DOC/MURV/MURV.TXT|manual|${PROJECT_SOURCE_DIR}/src/murv.1"
  "DOC/MURV/MENU.BAT|text|${PROJECT_SOURCE_DIR}/examples/menu.bat")
