# Fails when a source file includes a file of a higher layer. The layers, lowest first; a file may
# include files of its own layer and of the layers below it. The README's layout table says the
# same in words.
#
#   cmake -DROOT=<source tree> -P CheckLayering.cmake
#
# A layer is a list of path prefixes. Files under no prefix (tools, tests, benchmarks) are not
# checked: they stand above everything and may use what they need.
cmake_minimum_required(VERSION 3.20)

set(LAYERS
  "engine/base/"
  "engine/platform/"
  "engine/store/"
  "engine/audio/"
  "engine/net/"
  "engine/render/"
  "engine/scene/"
  "engine/particles/"
  "engine/gl/"
  "engine/sdl/"
  "engine/jni/"
  "engine/app/"
  # Rules the screens apply; they use nothing but themselves (see ALONE below).
  "rules/"
  # Platform services the data and the screens use.
  "platform/"
  "data/"
  "progress/,settings/"
  "screens/"
  # The library's entry points: the natives its hosts call and the renderer init that starts the game.
  "library/"
  "hosts/")
# Layers whose files may include only files of the same layer.
set(ALONE "rules/")

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayering: give -DROOT=<source tree>")
endif()

# Sets ${out} to the layer number of a path relative to ROOT, or -1 when it is in no layer. The
# longest matching prefix wins.
function(layer_of path out)
  set(best -1)
  set(bestLength 0)
  set(index 0)
  foreach(layer IN LISTS LAYERS)
    string(REPLACE "," ";" prefixes "${layer}")
    foreach(prefix IN LISTS prefixes)
      string(LENGTH "${prefix}" length)
      string(FIND "${path}" "${prefix}" at)
      if(at EQUAL 0 AND length GREATER bestLength)
        set(best ${index})
        set(bestLength ${length})
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${ROOT}"
  "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp"
  "${ROOT}/rules/*.h" "${ROOT}/rules/*.cpp"
  "${ROOT}/screens/*.h" "${ROOT}/screens/*.cpp"
  "${ROOT}/data/*.h" "${ROOT}/data/*.cpp"
  "${ROOT}/progress/*.h" "${ROOT}/progress/*.cpp"
  "${ROOT}/settings/*.h" "${ROOT}/settings/*.cpp"
  "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp" "${ROOT}/platform/*.cxx"
  "${ROOT}/hosts/*.h" "${ROOT}/hosts/*.cpp")

set(problems "")
foreach(source IN LISTS sources)
  layer_of("${source}" from)
  if(from LESS 0)
    continue()
  endif()
  list(GET LAYERS ${from} fromLayer)
  file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
    if(NOT EXISTS "${ROOT}/${included}")
      continue()  # beside the file, or a system header
    endif()
    layer_of("${included}" to)
    if(to LESS 0)
      continue()
    endif()
    if(to GREATER from)
      list(GET LAYERS ${to} toLayer)
      string(APPEND problems "${source} includes ${included}: \"${toLayer}\" stands above \"${fromLayer}\"\n")
    elseif(NOT to EQUAL from AND fromLayer IN_LIST ALONE)
      string(APPEND problems "${source} includes ${included}: \"${fromLayer}\" may use only itself\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes that cross the layering upward:\n${problems}")
endif()
list(LENGTH sources count)
message(STATUS "Layering holds in ${count} files")
