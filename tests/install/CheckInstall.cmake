# cmake -DBUILD_DIR=... -DPREFIX=... -P CheckInstall.cmake
# Installs the build into PREFIX (emptied first), checks the XDG places, then runs the installed
# game headless, with no --data, from a folder outside the build: it reaches its title menu, and
# an image taken out of the installed data is missed, so the data it read is the installed one.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${out}")
endif()

foreach(path bin/mine share/vellumo-mine/stage_easy.json share/vellumo-mine/Localized_en.plist
             share/applications/vellumo-mine.desktop
             share/icons/hicolor/48x48/apps/vellumo-mine.png share/icons/hicolor/256x256/apps/vellumo-mine.png)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(READ "${PREFIX}/share/applications/vellumo-mine.desktop" entry)
foreach(line "[Desktop Entry]" "Type=Application" "Name=Minesweeper" "Name[ja]=マインスイーパー" "Exec=\"${PREFIX}/bin/mine\""
             "Icon=vellumo-mine" "Categories=Game;")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry has no line '${line}':\n${entry}")
  endif()
endforeach()

# The distribution's own validator, where it is installed (desktop-file-utils), has the last word
# on the entry: a menu may skip an entry it rejects.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${PREFIX}/share/applications/vellumo-mine.desktop"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate finds fault with the desktop entry (${status}):\n${out}")
  endif()
else()
  message(STATUS "desktop-file-validate is not installed; the desktop entry is not validated")
endif()

set(work "${PREFIX}/run")
file(MAKE_DIRECTORY "${work}")
function(run_installed name)
  file(WRITE "${work}/${name}.txt" "wait 1.5\ndump ${work}/${name}.json\nquit\n")
  execute_process(COMMAND "${PREFIX}/bin/mine" --headless --no-draw --offline --lang en
                          --store "${work}/${name}.sqlite" --script "${work}/${name}.txt"
                  WORKING_DIRECTORY "${work}" RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed game failed (${status}):\n${err}")
  endif()
  file(READ "${work}/${name}.json" dump)
  set(dump "${dump}" PARENT_SCOPE)
endfunction()

run_installed(whole)
string(FIND "${dump}" "\"class\": \"Top\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game did not reach its title menu:\n${dump}")
endif()
string(FIND "${dump}" "image not found" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the installed game misses some of its data:\n${dump}")
endif()

file(REMOVE "${PREFIX}/share/vellumo-mine/bg01.png")
run_installed(without_background)
string(FIND "${dump}" "image not found: bg01.png" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game read its data from somewhere else than the prefix:\n${dump}")
endif()
