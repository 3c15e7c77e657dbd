# `make windows-package`, `make windows32-package` and
# `make windows-arm64-package`: in the Windows build, murv-VERSION-NAME.zip,
# NAME from its row of platforms/windows.txt, with murv.exe as built, the
# manual as text (MURV.TXT), the licence (LICENSE.TXT) and the example
# menu.bat, all at the top, the text files with CR LF line ends.
# Needs mandoc and zip.
set(murv_zip_root ${CMAKE_BINARY_DIR}/zip)
set(murv_zip ${CMAKE_BINARY_DIR}/murv-${PROJECT_VERSION}-${murv_windows_zip}.zip)
find_program(MANDOC_COMMAND mandoc)
find_program(ZIP_COMMAND zip)
set(murv_text ${PROJECT_SOURCE_DIR}/packaging/dos-text.cmake)
add_custom_command(OUTPUT ${murv_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${murv_zip_root} ${murv_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${murv_zip_root}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:murv> ${murv_zip_root}/murv.exe
  COMMAND ${CMAKE_COMMAND} -DMANDOC=${MANDOC_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/src/murv.1
    -DOUT=${murv_zip_root}/MURV.TXT -P ${murv_text}
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/LICENSE -DOUT=${murv_zip_root}/LICENSE.TXT
    -P ${murv_text}
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/examples/menu.bat
    -DOUT=${murv_zip_root}/menu.bat -P ${murv_text}
  COMMAND ${CMAKE_COMMAND} -DZIP=${ZIP_COMMAND} -DOUT=${murv_zip} -DDIR=${murv_zip_root}
    -DEPOCH_FILE=${murv_epoch_file} "-DFILES=murv.exe;MURV.TXT;LICENSE.TXT;menu.bat"
    -DPROGRAMS=murv.exe
    -P ${PROJECT_SOURCE_DIR}/packaging/zip.cmake
  DEPENDS murv ${PROJECT_SOURCE_DIR}/src/murv.1 ${PROJECT_SOURCE_DIR}/LICENSE
    ${PROJECT_SOURCE_DIR}/examples/menu.bat ${murv_text} ${PROJECT_SOURCE_DIR}/packaging/zip.cmake
    ${murv_epoch_file}
  VERBATIM)
add_custom_target(windows_package DEPENDS ${murv_zip})
add_dependencies(windows_package source_date)
