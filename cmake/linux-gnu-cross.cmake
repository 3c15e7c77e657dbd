# What a toolchain file for one of Debian's cross compilers to Linux
# (g++-ARCH-linux-gnu) shares; the file sets CMAKE_SYSTEM_PROCESSOR to the
# GNU name of the architecture first and includes this.
set(CMAKE_SYSTEM_NAME Linux)
set(murv_cross_triple ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)

find_program(CMAKE_CXX_COMPILER NAMES ${murv_cross_triple}-g++ REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${murv_cross_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
