# Fails when an optimised library shows no sign of its hardening: it calls no stack-canary failure
# (-fstack-protector-strong) and none of the C library's checked calls (_FORTIFY_SOURCE), which
# every build of libmine.so without a sanitizer has.
#   cmake -DLIBRARY=libmine.so [-DREADELF=readelf] -P CheckHardening.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ReadElf.cmake)
read_elf(table --dyn-syms)
set(missing "")
if(NOT table MATCHES " __stack_chk_fail")
  string(APPEND missing " stack canaries (no __stack_chk_fail);")
endif()
string(REGEX MATCHALL " __[a-z]+_chk[@ \n]" checked "${table}")
list(FILTER checked EXCLUDE REGEX "__stack_chk")
if(NOT checked)
  string(APPEND missing " checked C library calls (no __*_chk);")
endif()
if(missing)
  message(FATAL_ERROR "${LIBRARY} is built without${missing} compile it with -fstack-protector-strong -D_FORTIFY_SOURCE=2")
endif()
list(LENGTH checked count)
message(STATUS "${LIBRARY} has stack canaries and calls ${count} checked C library functions")
