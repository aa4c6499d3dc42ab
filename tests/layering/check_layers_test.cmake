# Runs check_layers.cmake on a small tree: a clean tree passes; each fault fails it, naming its file.
#   cmake -DCHECK=<check_layers.cmake> -DWORK_DIR=<scratch folder> -DWIDGETS_DIR=<QtWidgets> -P ...
cmake_minimum_required(VERSION 3.25)

# The clean tree: a form of each program and of forms/ using what it may, a store unit, a data
# module with a statement, and statements in comments and in words that are no statement.
set(clean_files
  "care_record/TMenuF.cpp|#include \"forms/TName_GF.h\"\n#include \"store/Residents.h\"\n// \"select * from NAME\" lives in the store\nauto t = \"利用者の選択 (select) // no comment\"\n"
  "maintenance/TMainF.cpp|#include \"maintenance/Globals.h\"\n#include <QDialog>\nauto a = \"Update\", b = \"from\"\n"
  "forms/TName_GF.cpp|#include \"store/Residents.h\"\n#include \"platform/ui/Guard.h\"\n/* \"delete from NAME\" */\n"
  "store/Residents.cpp|#include \"platform/db/Query.h\"\n#include <QString>\nauto s = \" select * from NAME \"\n"
  "care_record/TDataM.cpp|auto probe = \"select count(*) from RDB$RELATIONS\"\n")

# Each fault: the file written over the clean tree and the line the check must print. (No ";" in
# the texts: it separates the entries.)
set(faults
  "care_record/TCase_InF.cpp|#include \"maintenance/TDM1.h\"\n|care_record/TCase_InF.cpp: includes another program's maintenance/TDM1.h"
  "insurance/TMainF.h|#include \"care_record/Globals.h\"\n|insurance/TMainF.h: includes another program's care_record/Globals.h"
  "forms/TY.cpp|#include \"insurance/Globals.h\"\n|forms/TY.cpp: includes the program header insurance/Globals.h"
  "store/Expiry.cpp|#include <QWidget>\n|store/Expiry.cpp: includes the widget header QWidget"
  "store/People.h|#include \"platform/ui/Messages.h\"\n|store/People.h: includes the widget header platform/ui/Messages.h"
  "store/Files.h|#include \"forms/TName_GF.h\"\n|store/Files.h: includes the widget header forms/TName_GF.h"
  "maintenance/TGest.cpp|q.setSql(\" select * from NAME  where  \")\n|maintenance/TGest.cpp: holds the SQL statement"
  "care_record/TMenuF.h|auto s = \"  Insert Into CASEDATA values (1)\"\n|care_record/TMenuF.h: holds the SQL statement"
  "forms/TX.cpp|auto s = \"select \" + column + \" from NAME\"\n|forms/TX.cpp: holds the SQL statement"
  "forms/TW.cpp|q.setSql(store::CaseRecordSelect() + \"where CASECT = :parCASECT  \")\n|forms/TW.cpp: holds the SQL statement"
  "care_record/TW.cpp|auto s = \"  ORDER BY NAMECODE DESC\"\n|care_record/TW.cpp: holds the SQL statement"
  "insurance/TShowF.cpp|auto s = QString(\" alter table NAME add %1 \")\n|insurance/TShowF.cpp: holds the SQL statement")

function(write_tree)
  file(REMOVE_RECURSE "${WORK_DIR}")
  foreach(entry IN LISTS clean_files ARGN)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 path)
    list(GET parts 1 text)
    file(WRITE "${WORK_DIR}/${path}" "${text}")
  endforeach()
endfunction()

function(run_check result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR} -DWIDGETS_DIR=${WIDGETS_DIR} -P ${CHECK}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} "${code}" PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

set(errors "")
write_tree()
run_check(code out)
if(NOT code EQUAL 0)
  list(APPEND errors "the clean tree fails:\n${out}")
endif()

foreach(fault IN LISTS faults)
  string(REPLACE "|" ";" parts "${fault}")
  list(GET parts 0 path)
  list(GET parts 1 text)
  list(GET parts 2 expected)
  write_tree("${path}|${text}")
  run_check(code out)
  string(FIND "${out}" "${expected}" at)
  if(code EQUAL 0 OR at LESS 0)
    list(APPEND errors "${path}: expected a failure with \"${expected}\", got (${code}):\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")

if(errors)
  foreach(e IN LISTS errors)
    message("${e}")
  endforeach()
  message(FATAL_ERROR "the layering check misses faults")
endif()
message("the layering check finds each fault")
