# Configures and builds the small project in upward_link/ and prints what its build said; the test
# passes when that names the undefined upward reference.
#   cmake -DSOURCE=… -DBINARY=… -DGENERATOR=… -DCXX=… -DMODULE=… -P BuildUpwardLink.cmake
file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${CXX} -DMODULE=${MODULE}
                RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the sample project does not configure:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY}
                RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(built EQUAL 0)
  message(FATAL_ERROR "the link check let the upward use through")
endif()
