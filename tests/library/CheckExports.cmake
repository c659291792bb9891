# Fails when libmine.so exports anything but the JVM's load hook and the Java_ entries: the engine
# and the game stay inside the library (hidden visibility and library/exports.map).
#   cmake -DLIBRARY=libmine.so [-DREADELF=readelf] -P CheckExports.cmake
# readelf reads the dynamic symbol table of any architecture, so cross builds use it as well.
if(NOT READELF)
  find_program(READELF readelf REQUIRED)
endif()
execute_process(COMMAND ${READELF} --dyn-syms --wide ${LIBRARY}
                OUTPUT_VARIABLE table RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf cannot read ${LIBRARY}: ${err}")
endif()

string(REPLACE "\n" ";" lines "${table}")
set(entries 0)
set(onLoad OFF)
set(others "")
foreach(line IN LISTS lines)
  # "  Num: Value Size Type Bind Vis Ndx Name": a defined symbol has a section index, not UND.
  if(NOT line MATCHES "^ *[0-9]+: +[0-9a-fA-F]+ +(0x)?[0-9a-fA-F]+ +[A-Z_]+ +(GLOBAL|WEAK|UNIQUE|GNU_UNIQUE) +[A-Z_]+ +([A-Z0-9]+) +([^ ]+)")
    continue()
  endif()
  set(section "${CMAKE_MATCH_3}")
  set(name "${CMAKE_MATCH_4}")
  if(section STREQUAL "UND")
    continue()
  endif()
  string(REGEX REPLACE "@.*" "" name "${name}")
  if(name STREQUAL "JNI_OnLoad")
    set(onLoad ON)
  elseif(name MATCHES "^Java_[A-Za-z0-9_]+$")
    math(EXPR entries "${entries} + 1")
  else()
    string(APPEND others "  ${name}\n")
  endif()
endforeach()

if(others)
  message(FATAL_ERROR "${LIBRARY} exports more than its entries:\n${others}")
endif()
if(NOT onLoad OR entries EQUAL 0)
  message(FATAL_ERROR "${LIBRARY} does not export JNI_OnLoad and its Java_ entries")
endif()
message(STATUS "${LIBRARY} exports JNI_OnLoad and ${entries} Java_ entries, nothing else")
