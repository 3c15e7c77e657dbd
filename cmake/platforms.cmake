# murv_platform_table(TABLE VAR): the rows of platforms/TABLE.txt, each its
# fields joined by "|", in VAR; a change to the table configures again.
function(murv_platform_table table var)
  set(file ${PROJECT_SOURCE_DIR}/platforms/${table}.txt)
  file(STRINGS ${file} rows REGEX "^[^#]")
  list(TRANSFORM rows REPLACE "[ \t]+" "|")
  set(${var} ${rows} PARENT_SCOPE)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
endfunction()
