# murv.com and the DOS test helpers, from CMakeLists.txt under the
# dos-i386 toolchain.
set(CMAKE_BUILD_TYPE MinSizeRel)
set(murv_dos_start src/start-dos.cc src/command_tail.cc src/freestanding.cc)

# A .COM program: linked as ELF at offset 100h, then copied out flat. The
# flat copy is made by objcopy, since a binary output format in the linker
# script would silently ignore --gc-sections.
function(murv_dos_program name)
  add_executable(${name}.elf ${ARGN} ${murv_dos_start})
  target_include_directories(${name}.elf PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name}.elf PRIVATE ${murv_cxx_flags} ${murv_freestanding_flags} -Os)
  target_link_options(${name}.elf PRIVATE -T ${PROJECT_SOURCE_DIR}/src/dos.ld -Wl,--gc-sections
    -Wl,--build-id=none -Wl,--no-warn-rwx-segments)
  set_target_properties(${name}.elf PROPERTIES LINK_DEPENDS ${PROJECT_SOURCE_DIR}/src/dos.ld)
  add_custom_command(TARGET ${name}.elf POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${name}.elf> ${name}.com
    COMMAND ${CMAKE_COMMAND} -DCOM=${name}.com -P ${PROJECT_SOURCE_DIR}/cmake/check-com.cmake
    BYPRODUCTS ${name}.com
    VERBATIM)
endfunction()

murv_dos_program(murv ${murv_sources} src/console-dos.cc)

# Helpers for the DOS tests, built by tests/dos_test.py.
foreach(helper cursor stuff twice)
  murv_dos_program(${helper} tests/dos/${helper}.cc)
  set_target_properties(${helper}.elf PROPERTIES EXCLUDE_FROM_ALL ON)
endforeach()
add_custom_target(dos_helpers DEPENDS cursor.elf stuff.elf twice.elf)
