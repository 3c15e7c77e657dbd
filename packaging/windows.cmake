# `make windows-package`, `make windows32-package` and
# `make windows-arm64-package`: in the Windows build, murv-VERSION-NAME.zip,
# NAME from its row of platforms/windows.txt, with murv.exe as built, the
# manual as text (MURV.TXT), the licence (LICENSE.TXT) and the example
# menu.bat, all at the top, the text files with CR LF line ends.
# Needs mandoc and zip.
set(murv_zip ${CMAKE_BINARY_DIR}/murv-${PROJECT_VERSION}-${murv_windows_zip}.zip)
include(${CMAKE_CURRENT_LIST_DIR}/zip-package.cmake)
murv_zip_package(windows_package ${murv_zip} DEPENDS murv FILES
  "murv.exe|program|$<TARGET_FILE:murv>"
  "MURV.TXT|manual|${PROJECT_SOURCE_DIR}/src/murv.1"
  "LICENSE.TXT|text|${PROJECT_SOURCE_DIR}/LICENSE"
  "menu.bat|text|${PROJECT_SOURCE_DIR}/examples/menu.bat")
