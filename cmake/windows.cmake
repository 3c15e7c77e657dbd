# murv.exe, from CMakeLists.txt under a toolchain file
# cmake/toolchains/mingw-w64-PROCESSOR.cmake, as the processor's row of
# platforms/windows.txt says: its compiler, its subsystem version, and the
# name of its zip (murv_windows_zip, for packaging/windows.cmake).
murv_platform_table(windows murv_windows_rows)
set(murv_windows_zip "")
foreach(row IN LISTS murv_windows_rows)
  string(REPLACE "|" ";" row "${row}")
  list(POP_FRONT row target processor compiler subsystem zip)
  if(processor STREQUAL CMAKE_SYSTEM_PROCESSOR)
    set(murv_windows_compiler ${compiler})
    set(murv_windows_subsystem ${subsystem})
    set(murv_windows_zip ${zip})
  endif()
endforeach()
if(NOT murv_windows_zip)
  message(FATAL_ERROR "no row for ${CMAKE_SYSTEM_PROCESSOR} in platforms/windows.txt")
endif()

# No C runtime: murv.exe starts in src/start-win32.cc, splits its own
# command line and calls kernel32 alone; libgcc gives the stack probe.
add_executable(murv ${murv_core_sources} src/console-win32.cc src/start-win32.cc
  src/position.cc src/command_tail.cc src/freestanding.cc)
target_compile_options(murv PRIVATE -fno-stack-protector -ffunction-sections)
target_link_options(murv PRIVATE -static -nostdlib -Wl,--entry=start_c -Wl,--gc-sections)
if(murv_windows_compiler STREQUAL "clang")
  # clang's, with no libgcc: see the file.
  include(cmake/windows-arm64.cmake)
else()
  target_link_libraries(murv PRIVATE kernel32 gcc)
endif()
# The header names the oldest Windows it starts on.
target_link_options(murv PRIVATE -Wl,--subsystem,console:${murv_windows_subsystem})
# No link time in the header: the same sources give the same file.
target_link_options(murv PRIVATE -Wl,--no-insert-timestamp)
# The zip ships murv.exe as built, so a release build carries no symbols.
target_link_options(murv PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
