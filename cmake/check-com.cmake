# Refuses a .COM image that cannot hold its stack: DOS gives a .COM one
# 64 KiB segment, of which the image must leave room for .bss and the stack.
file(SIZE ${COM} size)
if(size GREATER 49152)
  file(REMOVE ${COM})
  message(FATAL_ERROR "${COM}: ${size} bytes, too big for a .COM with its stack")
endif()
