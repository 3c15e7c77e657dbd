# What murv.exe for ARM64 adds, from cmake/windows.cmake for its clang row
# (toolchain file cmake/toolchains/mingw-w64-aarch64.cmake): clang with lld,
# which have neither libgcc nor mingw-w64's import libraries for it.
# lld links it: the host's GNU ld knows no ARM64 PE.
target_link_options(murv PRIVATE -fuse-ld=lld)
# clang's own headers, then mingw-w64's and libstdc++'s, and none of the
# host's.
target_compile_options(murv PRIVATE -nostdlibinc -nostdinc++)
target_include_directories(murv SYSTEM PRIVATE ${murv_cxx_headers}
  ${murv_cxx_headers}/x86_64-w64-mingw32 /usr/x86_64-w64-mingw32/include)
# kernel32's import library, made from the functions murv.exe may call
# (platforms/kernel32.txt, the first word of each line).
murv_platform_table(kernel32 murv_kernel32_functions)
list(TRANSFORM murv_kernel32_functions REPLACE "\\|.*" "")
list(JOIN murv_kernel32_functions "\n" murv_kernel32_functions)
set(murv_kernel32_def ${CMAKE_BINARY_DIR}/kernel32.def)
file(CONFIGURE OUTPUT ${murv_kernel32_def}
  CONTENT "LIBRARY kernel32.dll\nEXPORTS\n${murv_kernel32_functions}\n" @ONLY)
set(murv_kernel32 ${CMAKE_BINARY_DIR}/libkernel32.a)
add_custom_command(OUTPUT ${murv_kernel32}
  COMMAND ${CMAKE_DLLTOOL} -m arm64 -d ${murv_kernel32_def} -l ${murv_kernel32}
  DEPENDS ${murv_kernel32_def}
  VERBATIM)
add_custom_target(kernel32_import DEPENDS ${murv_kernel32})
add_dependencies(murv kernel32_import)
target_link_libraries(murv PRIVATE ${murv_kernel32})
# libgcc's stack probe, ___chkstk_ms on x86, is __chkstk here.
target_sources(murv PRIVATE src/chkstk-win32-arm64.cc)
# No default libraries: user32 and the others are for x86 alone.
set(CMAKE_CXX_STANDARD_LIBRARIES "")
# x86's force_align_arg_pointer, on the entries Windows calls, means
# nothing on ARM64, whose stack is always aligned: clang says so.
target_compile_options(murv PRIVATE -Wno-unknown-attributes)
