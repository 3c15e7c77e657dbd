# What a toolchain file for one of Debian's cross compilers to Linux
# (g++-TRIPLE) shares; the file sets CMAKE_SYSTEM_PROCESSOR to GNU's name of
# the processor and murv_cross_triple to GNU's triple (arm-linux-gnueabihf:
# the processor alone does not give the ABI) first, and includes this.
set(CMAKE_SYSTEM_NAME Linux)

find_program(CMAKE_CXX_COMPILER NAMES ${murv_cross_triple}-g++ REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${murv_cross_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
