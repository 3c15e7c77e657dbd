# Cross-building murv for Linux mips64el, on the C library (Debian package
# g++-mips64el-linux-gnuabi64):
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mips64el-linux-gnuabi64.cmake
set(CMAKE_SYSTEM_PROCESSOR mips64el)
set(murv_cross_triple mips64el-linux-gnuabi64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
