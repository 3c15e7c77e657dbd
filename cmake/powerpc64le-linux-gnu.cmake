# Cross-building murv for Linux ppc64el, on the C library (Debian package
# g++-powerpc64le-linux-gnu):
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/powerpc64le-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR powerpc64le)
set(murv_cross_triple powerpc64le-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
