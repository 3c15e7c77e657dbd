# Cross-building murv for Linux armel, 32-bit ARM with soft float, on the C
# library (Debian package g++-arm-linux-gnueabi):
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake
set(CMAKE_SYSTEM_PROCESSOR arm)
set(murv_cross_triple arm-linux-gnueabi)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
