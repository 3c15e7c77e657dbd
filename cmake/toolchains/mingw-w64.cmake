# What the toolchain files for mingw-w64 (Debian's g++-mingw-w64-ARCH) share;
# the file sets CMAKE_SYSTEM_PROCESSOR to GNU's name of the processor
# (x86_64, i686) first, and includes this.
set(CMAKE_SYSTEM_NAME Windows)
set(murv_mingw_triple ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)

# The POSIX threads flavour of the compiler, where Debian has both.
find_program(CMAKE_CXX_COMPILER NAMES ${murv_mingw_triple}-g++-posix ${murv_mingw_triple}-g++
  REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${murv_mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
