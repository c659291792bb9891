# Fails when the Java classes' native methods and libmine.so's Java_ exports differ: a native the
# Java side declares but the library lacks is an UnsatisfiedLinkError on the phone at its first
# call, and an export no class declares is an entry nothing can reach (a misspelt name).
#   cmake -DLIBRARY=libmine.so -DJAVA_SOURCES="A.java|B.java" [-DREADELF=readelf] -P CheckNativesExported.cmake
if(NOT READELF)
  find_program(READELF readelf REQUIRED)
endif()
string(REPLACE "|" ";" sources "${JAVA_SOURCES}")

set(declared "")
foreach(source IN LISTS sources)
  file(READ "${source}" text)
  if(NOT text MATCHES "package ([A-Za-z0-9_.]+);")
    message(FATAL_ERROR "${source} names no package")
  endif()
  string(REPLACE "." "_" prefix "${CMAKE_MATCH_1}")
  get_filename_component(class "${source}" NAME_WE)
  string(REGEX MATCHALL "native +[A-Za-z]+ +[A-Za-z0-9]+ *\\(" natives "${text}")
  foreach(native IN LISTS natives)
    string(REGEX REPLACE "native +[A-Za-z]+ +([A-Za-z0-9]+) *\\(" "\\1" name "${native}")
    list(APPEND declared "Java_${prefix}_${class}_${name}")
  endforeach()
endforeach()

execute_process(COMMAND ${READELF} --dyn-syms --wide ${LIBRARY}
                OUTPUT_VARIABLE table RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf cannot read ${LIBRARY}: ${err}")
endif()
string(REGEX MATCHALL "[A-Z]+ +[A-Z_]+ +[A-Z_]+ +[0-9]+ +Java_[A-Za-z0-9_]+" defined "${table}")
set(exported "")
foreach(entry IN LISTS defined)
  string(REGEX REPLACE ".* (Java_[A-Za-z0-9_]+)$" "\\1" name "${entry}")
  list(APPEND exported "${name}")
endforeach()

set(missing ${declared})
list(REMOVE_ITEM missing ${exported})
set(unreached ${exported})
list(REMOVE_ITEM unreached ${declared})
if(missing OR unreached)
  list(JOIN missing "\n  " missingText)
  list(JOIN unreached "\n  " unreachedText)
  message(FATAL_ERROR "${LIBRARY} and the Java natives differ\n declared, not exported:\n  ${missingText}\n"
                      " exported, declared nowhere:\n  ${unreachedText}")
endif()
list(LENGTH declared count)
message(STATUS "${LIBRARY} exports each of the ${count} natives the Java classes declare, and no other")
