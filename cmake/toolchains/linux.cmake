# Cross-building murv for another Linux architecture with Debian's
# g++-TRIPLE, the triple of a row of platforms/linux.txt given as MURV_TRIPLE:
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux.cmake -DMURV_TRIPLE=TRIPLE
# (make NAME gives both). The triple names the compiler and its root, and
# its first field is GNU's processor (arm for both ARM ABIs: the triple
# tells them apart).
if(NOT MURV_TRIPLE)
  message(FATAL_ERROR "no MURV_TRIPLE: give GNU's triple, as in platforms/linux.txt")
endif()
# The compiler checks read this file again in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MURV_TRIPLE)
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${MURV_TRIPLE})

find_program(CMAKE_CXX_COMPILER NAMES ${MURV_TRIPLE}-g++ REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${MURV_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
