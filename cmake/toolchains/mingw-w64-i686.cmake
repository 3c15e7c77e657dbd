# Cross-building murv.exe for 32-bit Windows with mingw-w64 (Debian package
# g++-mingw-w64-i686): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
# For the Pentium, the oldest processor XP runs on: the compiler's default,
# the Pentium Pro, has cmov, which stops a Pentium or Pentium MMX. These
# come after the CXXFLAGS of the environment, and so win over theirs.
set(CMAKE_CXX_FLAGS_INIT -march=pentium)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
