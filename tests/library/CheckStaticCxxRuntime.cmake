# Fails when a library needs a shared C++ runtime: a phone build links libc++ into libmine.so
# (c++_static), and an app that does not ship libc++_shared.so would fail to load it.
#   cmake -DLIBRARY=libmine.so [-DREADELF=readelf] -P CheckStaticCxxRuntime.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ReadElf.cmake)
read_elf(dynamic --dynamic)
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]]*\\]" needed "${dynamic}")
foreach(entry IN LISTS needed)
  if(entry MATCHES "\\[(libc\\+\\+[^]]*|libc\\+\\+abi[^]]*|libstdc\\+\\+[^]]*)\\]")
    message(FATAL_ERROR "${LIBRARY} needs the shared C++ runtime ${CMAKE_MATCH_1}")
  endif()
endforeach()
message(STATUS "${LIBRARY} carries its C++ runtime inside")
