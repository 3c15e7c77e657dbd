# Refuses a .COM image that DOS could not run. DOS loads a .COM at offset
# 100h of one 64 KiB segment and starts it with the stack pointer at FFFEh,
# so the file, then .bss, then the deepest stack the program can reach must
# all fit below that. The stack bound is the sum of every function's frame
# (murv has no recursion and no frame of unbounded size), with room for the
# interrupt handlers that run on the program's stack.
# The frame sizes are the -fstack-usage files in each of the FRAMES folders,
# each of which must hold at least one.
# usage: cmake -DCOM=x.com -DELF=x.elf -DNM=nm "-DFRAMES=dir;dir" -P check-com.cmake
set(segment_top 0xFFFE)
set(interrupt_room 512)

file(SIZE ${COM} size)

execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
foreach(symbol __bss_start __bss_end)
  if(NOT symbols MATCHES "([0-9a-f]+) [A-Za-z] ${symbol}\n")
    message(FATAL_ERROR "${ELF}: no ${symbol} symbol")
  endif()
  math(EXPR ${symbol} "0x${CMAKE_MATCH_1}")
endforeach()

# The file is what DOS copies in at 100h: it must end where .bss begins,
# which DOS does not load and the start code clears.
math(EXPR file_end "0x100 + ${size}")
if(file_end GREATER __bss_start)
  file(REMOVE ${COM})
  message(FATAL_ERROR "${COM}: ${size} bytes, which run past the start of .bss")
endif()

set(stack ${interrupt_room})
foreach(dir IN LISTS FRAMES)
  file(GLOB files ${dir}/*.su)
  if(NOT files)
    file(REMOVE ${COM})
    message(FATAL_ERROR "${COM}: no frame sizes (-fstack-usage) in ${dir}")
  endif()
  list(APPEND frames ${files})
endforeach()
foreach(file IN LISTS frames)
  file(STRINGS ${file} lines)
  foreach(line ${lines})
    # A bounded frame's figure is its bound; an unbounded one has none.
    if(NOT line MATCHES "\t([0-9]+)\t(static|dynamic,bounded)$")
      file(REMOVE ${COM})
      message(FATAL_ERROR "${COM}: a frame of unknown size: ${line}")
    endif()
    math(EXPR stack "${stack} + ${CMAKE_MATCH_1}")
  endforeach()
endforeach()

math(EXPR image_end "${__bss_end} + ${stack}")
if(image_end GREATER segment_top)
  file(REMOVE ${COM})
  math(EXPR image_end_hex "${image_end}" OUTPUT_FORMAT HEXADECIMAL)
  message(FATAL_ERROR "${COM}: ${size} bytes, with .bss and ${stack} bytes of stack "
    "it ends at ${image_end_hex}, past the 64 KiB segment")
endif()
message(STATUS "${COM}: ${size} bytes; .bss ends at ${__bss_end}, the stack needs ${stack}")
