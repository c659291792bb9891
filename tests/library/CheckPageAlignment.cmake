# Fails when a 64-bit library has a loadable segment aligned below 16 KB: a phone whose kernel uses
# 16 KB pages cannot map such a library, and the app store refuses it for current target levels.
# (A 32-bit library is loaded only on 4 KB pages, so any alignment from 4 KB up is right for it.)
#   cmake -DLIBRARY=libmine.so [-DREADELF=readelf] -P CheckPageAlignment.cmake
set(page64 16384)
include(${CMAKE_CURRENT_LIST_DIR}/ReadElf.cmake)
read_elf(headers --file-header --program-headers)
if(NOT headers MATCHES "Class: +(ELF32|ELF64)")
  message(FATAL_ERROR "${LIBRARY}: readelf names no ELF class")
endif()
set(class ${CMAKE_MATCH_1})

string(REPLACE "\n" ";" lines "${headers}")
set(loads 0)
set(low "")
set(smallest "")
foreach(line IN LISTS lines)
  # "  LOAD  Offset VirtAddr PhysAddr FileSiz MemSiz Flg Align": the alignment is the last field.
  if(NOT line MATCHES "^ *LOAD .* (0x[0-9a-fA-F]+)$")
    continue()
  endif()
  math(EXPR align "${CMAKE_MATCH_1}")
  math(EXPR loads "${loads} + 1")
  if(smallest STREQUAL "" OR align LESS smallest)
    set(smallest ${align})
  endif()
  if(align LESS page64)
    string(APPEND low "  ${line}\n")
  endif()
endforeach()

if(loads EQUAL 0)
  message(FATAL_ERROR "${LIBRARY} has no LOAD segment")
endif()
if(class STREQUAL "ELF64" AND low)
  message(FATAL_ERROR "${LIBRARY} is 64-bit and has LOAD segments aligned below ${page64} bytes "
                      "(link it with -Wl,-z,max-page-size=${page64}):\n${low}")
endif()
message(STATUS "${LIBRARY} (${class}): ${loads} LOAD segments, aligned to ${smallest} bytes or more")
