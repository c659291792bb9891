# What the library checks share: read_elf(<variable> <readelf options>...) sets the variable to
# readelf's wide output for LIBRARY, or stops the check when readelf cannot read it. readelf reads
# any architecture, so cross builds use it as well; READELF names another (the NDK's llvm-readelf).
if(NOT READELF)
  find_program(READELF readelf REQUIRED)
endif()
function(read_elf variable)
  execute_process(COMMAND ${READELF} ${ARGN} --wide ${LIBRARY}
                  OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf cannot read ${LIBRARY}: ${err}")
  endif()
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()
