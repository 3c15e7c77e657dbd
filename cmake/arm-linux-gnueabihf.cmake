# Cross-building murv for Linux armhf, 32-bit ARM with hard float, on the C
# library (Debian package g++-arm-linux-gnueabihf):
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake
set(CMAKE_SYSTEM_PROCESSOR arm)
set(murv_cross_triple arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
