# Writes a text file with DOS line ends (CR LF) for the Windows and DOS
# packages: IN as it is, or, given MANDOC, the manual page IN as plain text
# (mandoc's overstrikes for bold and underline taken out); a MANDOC that
# cannot be run fails, never giving the page's source instead. A script
# for `cmake -P`; it reads IN and writes OUT, nothing else.
# usage: cmake [-DMANDOC=mandoc] -DIN=FILE -DOUT=FILE -P dos-text.cmake
if(DEFINED MANDOC)
  execute_process(COMMAND ${MANDOC} -Tascii -Owidth=78 ${IN} OUTPUT_VARIABLE text
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${MANDOC} failed on ${IN}")
  endif()
  string(ASCII 8 backspace)
  string(REGEX REPLACE ".${backspace}" "" text "${text}")
else()
  file(READ ${IN} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
