# `make windows-package`, `make windows32-package` and
# `make windows-arm64-package`: in the Windows build, murv-VERSION-win64.zip,
# murv-VERSION-win32.zip or murv-VERSION-win-arm64.zip, with murv.exe as
# built, the manual as text (MURV.TXT), the licence (LICENSE.TXT) and the
# example menu.bat, all at the top, the text files with CR LF line ends.
# Needs mandoc and zip.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(murv_zip ${CMAKE_BINARY_DIR}/murv-${PROJECT_VERSION}-win-arm64.zip)
elseif(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(murv_zip ${CMAKE_BINARY_DIR}/murv-${PROJECT_VERSION}-win32.zip)
else()
  set(murv_zip ${CMAKE_BINARY_DIR}/murv-${PROJECT_VERSION}-win64.zip)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/zip-package.cmake)
murv_zip_package(windows_package ${murv_zip} DEPENDS murv FILES
  "murv.exe|program|$<TARGET_FILE:murv>"
  "MURV.TXT|manual|${PROJECT_SOURCE_DIR}/src/murv.1"
  "LICENSE.TXT|text|${PROJECT_SOURCE_DIR}/LICENSE"
  "menu.bat|text|${PROJECT_SOURCE_DIR}/examples/menu.bat")
