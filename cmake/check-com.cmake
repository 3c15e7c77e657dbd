# Refuses a .COM image that DOS could not run. DOS loads a .COM at offset
# 100h of one 64 KiB segment and starts it with the stack pointer at FFFEh,
# so the file, then .bss, then the deepest stack the program can reach must
# all fit below that. The stack bound is the sum of every function's frame
# (murv has no recursion and no frame of unbounded size), with room for the
# interrupt handlers that run on the program's stack.
# usage: cmake -DCOM=x.com -DELF=x.elf -DNM=nm -DLTO_FRAMES=x.su
#          -DOBJECT_FRAMES=y.su -P check-com.cmake
set(segment_top 0xFFFE)
set(interrupt_room 512)

file(SIZE ${COM} size)

execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
if(NOT symbols MATCHES "([0-9a-f]+) [A-Za-z] __bss_end\n")
  message(FATAL_ERROR "${ELF}: no __bss_end symbol")
endif()
math(EXPR bss_end "0x${CMAKE_MATCH_1}")

set(stack ${interrupt_room})
foreach(frames ${LTO_FRAMES} ${OBJECT_FRAMES})
  if(NOT EXISTS ${frames})
    message(FATAL_ERROR "${frames}: no frame sizes (-fstack-usage)")
  endif()
  file(STRINGS ${frames} lines)
  foreach(line ${lines})
    # A bounded frame's figure is its bound; an unbounded one has none.
    if(NOT line MATCHES "\t([0-9]+)\t(static|dynamic,bounded)$")
      file(REMOVE ${COM})
      message(FATAL_ERROR "${COM}: a frame of unknown size: ${line}")
    endif()
    math(EXPR stack "${stack} + ${CMAKE_MATCH_1}")
  endforeach()
endforeach()

math(EXPR image_end "${bss_end} + ${stack}")
if(image_end GREATER segment_top)
  file(REMOVE ${COM})
  math(EXPR image_end_hex "${image_end}" OUTPUT_FORMAT HEXADECIMAL)
  message(FATAL_ERROR "${COM}: ${size} bytes, with .bss and ${stack} bytes of stack "
    "it ends at ${image_end_hex}, past the 64 KiB segment")
endif()
message(STATUS "${COM}: ${size} bytes; .bss ends at ${bss_end}, the stack needs ${stack}")
