# The recipe of the Windows and DOS zips, which packaging/windows.cmake and
# packaging/dos.cmake follow: murv_zip_package(TARGET ZIP DEPENDS ...
# FILES NAME|KIND|SOURCE ...) adds the target that builds ZIP from the
# FILES, in that order, each at NAME inside it: a program copied as it is
# (KIND program), a text with CR LF line ends (text), or the manual page
# as such a text (manual). DEPENDS names what the programs are built by.
# Without mandoc or zip the target fails, saying which is missing: a zip
# is never made without its manual.
find_program(ZIP_COMMAND zip)

function(murv_zip_package target zip)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "DEPENDS;FILES")
  get_filename_component(zip_name ${zip} NAME)
  set(missing "")
  foreach(tool MANDOC ZIP)
    if(NOT ${tool}_COMMAND)
      string(TOLOWER ${tool} tool)
      list(APPEND missing ${tool})
    endif()
  endforeach()
  if(missing)
    # The next build configures again, which looks for them again.
    list(JOIN missing " and " tools)
    list(JOIN missing " " packages)
    set(stamp ${CMAKE_BINARY_DIR}/zip-tools-missing)
    file(TOUCH ${stamp})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${stamp})
    add_custom_command(OUTPUT ${zip}
      COMMAND ${CMAKE_COMMAND} -E echo "${zip_name} needs ${tools}: not found (Debian: ${packages})"
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      COMMAND ${CMAKE_COMMAND} -E false
      VERBATIM)
    add_custom_target(${target} DEPENDS ${zip})
    return()
  endif()

  set(root ${CMAKE_BINARY_DIR}/zip)
  set(text ${PROJECT_SOURCE_DIR}/packaging/dos-text.cmake)
  set(zipper ${PROJECT_SOURCE_DIR}/packaging/zip.cmake)
  set(folders ${root})
  set(steps "")
  set(names "")
  set(programs "")
  set(sources "")
  foreach(file IN LISTS arg_FILES)
    string(REPLACE "|" ";" file "${file}")
    list(POP_FRONT file name kind source)
    get_filename_component(folder ${root}/${name} DIRECTORY)
    list(APPEND folders ${folder})
    list(APPEND names ${name})
    if(kind STREQUAL "program")
      list(APPEND programs ${name})
      list(APPEND steps COMMAND ${CMAKE_COMMAND} -E copy ${source} ${root}/${name})
    elseif(kind STREQUAL "text")
      list(APPEND sources ${source})
      list(APPEND steps COMMAND ${CMAKE_COMMAND} -DIN=${source} -DOUT=${root}/${name} -P ${text})
    elseif(kind STREQUAL "manual")
      list(APPEND sources ${source})
      list(APPEND steps COMMAND ${CMAKE_COMMAND} -DMANDOC=${MANDOC_COMMAND} -DIN=${source}
        -DOUT=${root}/${name} -P ${text})
    else()
      message(FATAL_ERROR "${zip_name}: ${name}: no such kind of file: ${kind}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${root} ${zip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folders}
    ${steps}
    COMMAND ${CMAKE_COMMAND} -DZIP=${ZIP_COMMAND} -DOUT=${zip} -DDIR=${root}
      -DEPOCH_FILE=${murv_epoch_file} "-DFILES=${names}" "-DPROGRAMS=${programs}" -P ${zipper}
    DEPENDS ${arg_DEPENDS} ${sources} ${text} ${zipper} ${murv_epoch_file}
    VERBATIM)
  add_custom_target(${target} DEPENDS ${zip})
  add_dependencies(${target} source_date)
endfunction()
