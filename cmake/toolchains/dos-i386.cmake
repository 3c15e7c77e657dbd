# Building murv.com for DOS with the host's g++, which emits real-mode code
# for a 386 or later under -m16 (Debian: libc6-dev-i386 for the 32-bit
# headers): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/dos-i386.cmake
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(MURV_DOS ON)

find_program(CMAKE_CXX_COMPILER NAMES g++ REQUIRED)
find_program(CMAKE_OBJCOPY NAMES objcopy REQUIRED)
set(CMAKE_CXX_FLAGS_INIT "-m16 -march=i386")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m16 -nostdlib -static -Wl,-m,elf_i386")
# The compiler check links no start code.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
