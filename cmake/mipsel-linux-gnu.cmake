# Cross-building murv for Linux mipsel, 32-bit, on the C library (Debian
# package g++-mipsel-linux-gnu):
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mipsel-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(murv_cross_triple mipsel-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
