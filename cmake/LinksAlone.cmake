# mine_links_alone(<library>): links the static <library> whole into a shared object of its own
# (<library>_links_alone), with nothing left undefined and only the libraries it names. A symbol
# it takes from a library it does not link, as from a layer above it, fails that link.
function(mine_links_alone library source)
  add_library(${library}_links_alone SHARED ${source})
  target_link_libraries(${library}_links_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  target_link_options(${library}_links_alone PRIVATE -Wl,--no-undefined)
endfunction()
