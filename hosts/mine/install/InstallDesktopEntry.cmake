# Run by `cmake --install`: writes the desktop entry with the program's installed path and
# installs it into share/applications/ under the prefix being installed to. The install code
# before it sets MINE_DESKTOP_TEMPLATE, MINE_DESKTOP_ENTRY, MINE_BINDIR, MINE_DATADIR and the
# game's names MINE_APP_NAME and MINE_APP_NAME_JA.
set(MINE_INSTALLED_EXE "${CMAKE_INSTALL_PREFIX}/${MINE_BINDIR}/mine")
configure_file("${MINE_DESKTOP_TEMPLATE}" "${MINE_DESKTOP_ENTRY}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${MINE_DATADIR}/applications" TYPE FILE FILES "${MINE_DESKTOP_ENTRY}")
