# libplist 2.3 and later take a fourth argument in plist_from_memory (the form they found, which may
# be NULL); 2.2 (Debian 12's) takes three. engine/platform/PlistMemory.cpp calls the one the headers
# declare, told by MINE_PLIST_FROM_MEMORY_HAS_FORMAT.
include(CheckCSourceCompiles)
include(CMakePushCheckState)

# mine_plist_from_memory_has_format(<result variable> <include folder>...): 1 when the plist/plist.h
# found in those folders (then the compiler's own) declares the four-argument form, 0 when it
# declares the three-argument one; a header with neither stops the configuration. Only compiled,
# never linked, so it works for a foreign architecture too.
function(mine_plist_from_memory_has_format result)
  cmake_push_check_state(RESET)
  set(CMAKE_REQUIRED_INCLUDES ${ARGN})
  set(CMAKE_REQUIRED_QUIET ON)
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  check_c_source_compiles("
#include <plist/plist.h>
int main(void) { plist_t root = 0; return (int)plist_from_memory(\"\", 0, &root, (plist_format_t*)0); }"
    ${result}_FOUR)
  check_c_source_compiles("
#include <plist/plist.h>
int main(void) { plist_t root = 0; plist_from_memory(\"\", 0, &root); return 0; }"
    ${result}_THREE)
  cmake_pop_check_state()
  if(${result}_FOUR)
    set(${result} 1 PARENT_SCOPE)
  elseif(${result}_THREE)
    set(${result} 0 PARENT_SCOPE)
  else()
    message(FATAL_ERROR "plist/plist.h (in ${ARGN} or the compiler's folders) declares plist_from_memory with neither three nor four arguments")
  endif()
endfunction()
