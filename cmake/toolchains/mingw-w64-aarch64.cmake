# Cross-building murv.exe for Windows on ARM64 with clang and lld (Debian
# packages clang, lld, llvm; and g++-mingw-w64-x86-64 for the headers):
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-aarch64.cmake
# Debian has no mingw-w64 g++ for ARM64. clang targets it, with mingw-w64's
# headers, which serve every processor, and the C++ headers of the x86-64
# libstdc++, of which murv uses only header-only parts; it links no C
# runtime and no libgcc, so nothing built for x86-64 is linked in.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(murv_mingw_triple aarch64-w64-mingw32)

find_program(CMAKE_CXX_COMPILER NAMES clang++ clang++-14 REQUIRED)
set(CMAKE_CXX_COMPILER_TARGET ${murv_mingw_triple})
find_program(CMAKE_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)

# The newest libstdc++ headers mingw-w64 has (12-posix, 12-win32 and so
# on), for cmake/windows-arm64.cmake.
file(GLOB murv_cxx_headers LIST_DIRECTORIES true /usr/lib/gcc/x86_64-w64-mingw32/*/include/c++)
list(SORT murv_cxx_headers COMPARE NATURAL ORDER DESCENDING)
if(NOT murv_cxx_headers)
  message(FATAL_ERROR "no C++ headers of mingw-w64 (Debian: g++-mingw-w64-x86-64)")
endif()
list(GET murv_cxx_headers 0 murv_cxx_headers)
# Without a C runtime a test program would not link: the compiler checks
# build a library instead.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
