# Finds OpenGL ES 2 (GLES2/gl2.h and libGLESv2), as Debian's libgles-dev and every phone NDK's
# sysroot have it, and defines the imported target GLESv2::GLESv2. A build that brings its own
# copy sets GLESv2_INCLUDE_DIR and GLESv2_LIBRARY.
find_path(GLESv2_INCLUDE_DIR GLES2/gl2.h)
find_library(GLESv2_LIBRARY NAMES GLESv2)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(GLESv2 REQUIRED_VARS GLESv2_LIBRARY GLESv2_INCLUDE_DIR)
mark_as_advanced(GLESv2_INCLUDE_DIR GLESv2_LIBRARY)

if(GLESv2_FOUND AND NOT TARGET GLESv2::GLESv2)
  add_library(GLESv2::GLESv2 UNKNOWN IMPORTED)
  set_target_properties(GLESv2::GLESv2 PROPERTIES
    IMPORTED_LOCATION "${GLESv2_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${GLESv2_INCLUDE_DIR}")
endif()
