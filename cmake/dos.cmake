# murv.com and the DOS test helpers, from CMakeLists.txt under the
# dos-i386 toolchain; packaging/dos.cmake makes the FreeDOS zip of it.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

set(CMAKE_BUILD_TYPE None)
set(murv_dos_start src/start-dos.cc src/command_tail.cc src/freestanding.cc)

# Code for real mode, where every 32-bit operand and address costs a prefix
# byte: no stack realignment, arguments in registers (start_c, which the
# start code jumps to, takes none), and the whole program optimised as one
# unit for size, in one partition.
# The frame pointer stays: an address off EBP needs no SIB byte where one
# off ESP does. With gcc 12, -fomit-frame-pointer makes murv.com 40 bytes
# longer (2,252 against 2,212), for a deepest stack 28 bytes shallower;
# gcc 12's extra CSE and register passes (-fexpensive-optimizations) make
# it 52 bytes longer (2,264). The frame sizes go to check-com.cmake. The C
# library's stand-ins stay out of the one unit (CMakeLists.txt compiles
# them without -flto), or the calls that the compiler emits late would
# find them gone.
check_cxx_compiler_flag(-Oz murv_have_oz)
if(murv_have_oz)
  set(murv_dos_optimize -Oz)
else()
  set(murv_dos_optimize -Os)
endif()
set(murv_dos_flags ${murv_dos_optimize} -mregparm=3 -mpreferred-stack-boundary=2
  -fno-omit-frame-pointer -fno-expensive-optimizations -flto -flto-partition=one
  -fstack-usage)

# The .COM image is one read-write-execute segment, of which binutils 2.39
# and later warn; older ones know no such option. The check must link.
set(CMAKE_TRY_COMPILE_TARGET_TYPE EXECUTABLE)
check_linker_flag(CXX -Wl,--no-warn-rwx-segments murv_ld_rwx_warning_option)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(murv_dos_link_flags -T ${PROJECT_SOURCE_DIR}/src/dos.ld -Wl,--gc-sections -Wl,--build-id=none)
if(murv_ld_rwx_warning_option)
  list(APPEND murv_dos_link_flags -Wl,--no-warn-rwx-segments)
endif()

# A .COM program: linked as ELF at offset 100h, then copied out flat. The
# flat copy is made by objcopy, since a binary output format in the linker
# script would silently ignore --gc-sections. The check reads the frame
# sizes that the compiler writes where -dumpdir says: the stand-ins' when
# they are compiled, the rest's at the link, which first clears its folder.
function(murv_dos_program name)
  set(frames ${CMAKE_CURRENT_BINARY_DIR}/${name}.frames)
  file(MAKE_DIRECTORY ${frames}/objects)
  add_executable(${name}.elf ${ARGN} ${murv_dos_start})
  target_include_directories(${name}.elf PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name}.elf PRIVATE ${murv_cxx_flags} ${murv_freestanding_flags}
    ${murv_dos_flags} -dumpdir ${frames}/objects/)
  target_link_options(${name}.elf PRIVATE ${murv_dos_flags} ${murv_dos_link_flags}
    -dumpdir ${frames}/link/)
  set_target_properties(${name}.elf PROPERTIES LINK_DEPENDS ${PROJECT_SOURCE_DIR}/src/dos.ld)
  add_custom_command(TARGET ${name}.elf PRE_LINK
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${frames}/link
    COMMAND ${CMAKE_COMMAND} -E make_directory ${frames}/link
    VERBATIM)
  add_custom_command(TARGET ${name}.elf POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${name}.elf> ${name}.com
    COMMAND ${CMAKE_COMMAND} -DCOM=${name}.com -DELF=$<TARGET_FILE:${name}.elf>
      -DNM=${CMAKE_NM} "-DFRAMES=${frames}/objects;${frames}/link"
      -P ${PROJECT_SOURCE_DIR}/cmake/check-com.cmake
    BYPRODUCTS ${name}.com
    VERBATIM)
endfunction()

murv_dos_program(murv ${murv_core_sources} src/console-dos.cc src/position.cc)

# Helpers for the DOS tests, built by tests/dos/dos_test.py; those that run
# MURV.COM themselves share exec.cc.
set(murv_dos_exec_helpers tail twice dbcs)
foreach(helper cursor screen stuff ${murv_dos_exec_helpers})
  set(sources tests/dos/${helper}.cc)
  if(helper IN_LIST murv_dos_exec_helpers)
    list(APPEND sources tests/dos/exec.cc)
  endif()
  murv_dos_program(${helper} ${sources})
  set_target_properties(${helper}.elf PROPERTIES EXCLUDE_FROM_ALL ON)
endforeach()
add_custom_target(dos_helpers DEPENDS cursor.elf screen.elf stuff.elf tail.elf twice.elf
  dbcs.elf)
