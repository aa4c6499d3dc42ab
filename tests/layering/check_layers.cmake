# The arrows between the layers that the link cannot check, run by CTest:
#   - a program folder (care_record, maintenance, insurance) includes no other program's folder;
#   - forms/ includes no program folder;
#   - store/ includes no widget header (Qt Widgets, platform/ui, platform/report, platform/chart,
#     forms/, a program folder);
#   - a form file (every source of a program folder and of forms/ but the data modules) holds no SQL
#     statement, whole or in pieces: every statement lives in store/.
# Each offending file is named with what it does; any offence fails the test.
#   cmake -DSOURCE_DIR=<tree> -DWIDGETS_DIR=<QtWidgets include folder> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)

set(programs care_record maintenance insurance)
# The data modules open the files; they are no forms.
set(data_modules care_record/TDataM.h care_record/TDataM.cpp maintenance/TDM1.h maintenance/TDM1.cpp
                 insurance/TDM1.h insurance/TDM1.cpp)

# Every header that Qt Widgets installs ("QWidget", "qwidget.h", ...), by its name.
set(widget_headers "")
if(WIDGETS_DIR AND IS_DIRECTORY "${WIDGETS_DIR}")
  file(GLOB widget_headers RELATIVE "${WIDGETS_DIR}" "${WIDGETS_DIR}/*")
endif()

set(failures "")
macro(fail file what)
  list(APPEND failures "${file}: ${what}")
endmacro()

# The statement words and clauses, each looked for in a lower-cased string literal with a blank
# before and after it and runs of blanks folded.
set(sql_patterns
  "^ (select|insert|update|delete|alter|create) "
  " select .* from "
  " insert into "
  " update [a-z0-9_$]+ set "
  " delete from "
  " alter (table|index|sequence|trigger|domain|database) "
  " create (table|unique|index|generator|sequence|trigger|exception|view|procedure|domain) "
  # and the clauses of a statement built from pieces
  " where .*[=<>]" " order by " " group by " " join [a-z0-9_$]+ on ")

# The string literals of a C++ source: the text is cut into comments, string and character
# literals from left to right, so a quote inside a comment or "//" inside a string is no token.
function(string_literals file out)
  file(READ "${file}" text)
  # List separators and brackets would split or join the tokens below.
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\t" " " text "${text}")
  string(REGEX MATCHALL [=[//[^
]*|/\*([^*]|\*+[^*/])*\*+/|"([^"\\
]|\\.)*"|'([^'\\
]|\\.)*']=] tokens "${text}")
  set(literals "")
  foreach(token IN LISTS tokens)
    if(token MATCHES [=[^"]=])
      list(APPEND literals "${token}")
    endif()
  endforeach()
  set(${out} "${literals}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" LIST_DIRECTORIES false
  "${SOURCE_DIR}/care_record/*" "${SOURCE_DIR}/maintenance/*" "${SOURCE_DIR}/insurance/*"
  "${SOURCE_DIR}/forms/*" "${SOURCE_DIR}/store/*")
list(FILTER sources INCLUDE REGEX "\\.(cpp|h)$")
list(SORT sources)

foreach(file IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    string(REGEX MATCH "^[^/]+" top "${header}")
    if(folder IN_LIST programs)
      if(top IN_LIST programs AND NOT top STREQUAL folder)
        fail("${file}" "includes another program's ${header}")
      endif()
    elseif(folder STREQUAL "forms")
      if(top IN_LIST programs)
        fail("${file}" "includes the program header ${header}")
      endif()
    elseif(folder STREQUAL "store")
      if(top IN_LIST programs OR top STREQUAL "forms" OR top STREQUAL "QtWidgets"
         OR header MATCHES "^platform/(ui|report|chart)/" OR header IN_LIST widget_headers)
        fail("${file}" "includes the widget header ${header}")
      endif()
    endif()
  endforeach()

  if(folder STREQUAL "store" OR file IN_LIST data_modules)
    continue()
  endif()
  string_literals("${SOURCE_DIR}/${file}" literals)
  foreach(literal IN LISTS literals)
    string(TOLOWER " ${literal} " lowered)
    string(REGEX REPLACE "^ \"" " " lowered "${lowered}")
    string(REGEX REPLACE " +" " " lowered "${lowered}")
    foreach(pattern IN LISTS sql_patterns)
      if(lowered MATCHES "${pattern}")
        string(SUBSTRING "${literal}" 0 70 shown)
        fail("${file}" "holds the SQL statement ${shown}")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()

list(LENGTH sources checked)
if(failures)
  list(LENGTH failures count)
  foreach(failure IN LISTS failures)
    message("${failure}")
  endforeach()
  message(FATAL_ERROR "${count} layering faults in ${checked} files")
endif()
message("layers kept in ${checked} files")
