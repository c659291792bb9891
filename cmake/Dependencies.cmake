# Every dependency is a Debian package (see deps/apt-packages.txt), found as an imported target so
# that a phone build can hand the build its toolchain's and its app's own copies instead
# (docs/phone-build.md). Each is required: nothing is left out quietly.

# What libmine.so itself needs; a phone build has the same.
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)             # ZLIB::ZLIB
find_package(PNG REQUIRED)              # PNG::PNG (libpng)
find_package(JPEG REQUIRED)             # JPEG::JPEG (libjpeg-turbo)
find_package(SQLite3 REQUIRED)          # SQLite::SQLite3
find_package(CURL REQUIRED)             # CURL::libcurl, with its TLS
find_package(GLESv2 REQUIRED)           # GLESv2::GLESv2 (cmake/FindGLESv2.cmake)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)   # PkgConfig::PLIST
include(PlistSignature)
mine_plist_from_memory_has_format(MINE_PLIST_FROM_MEMORY_HAS_FORMAT ${PLIST_INCLUDE_DIRS})
# Debian's OpenJDK 17 (its headers serve every architecture; a phone build's are the NDK's). The
# headless JDK has no AWT, so only the JVM part is asked for.
if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
  set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
endif()
# The library needs only the JNI headers: it is loaded by a JVM and links none.
if(MINE_LIBRARY_ONLY)
  find_package(JNI REQUIRED OPTIONAL_COMPONENTS JVM)
endif()
find_path(PICOJSON_INCLUDE_DIR picojson.h REQUIRED)
add_library(picojson INTERFACE)
target_include_directories(picojson SYSTEM INTERFACE ${PICOJSON_INCLUDE_DIR})

if(MINE_LIBRARY_ONLY)
  if(MINE_SCREEN_FREE_TESTS AND MINE_GTEST_SOURCE_DIR)
    add_subdirectory(${PROJECT_SOURCE_DIR}/cmake/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  elseif(MINE_SCREEN_FREE_TESTS)
    find_package(GTest REQUIRED)
  endif()
  return()
endif()

# The hosts, tools, tests and benchmarks.
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Java 17 REQUIRED COMPONENTS Development)
find_package(JNI REQUIRED COMPONENTS JVM)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLES2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
pkg_check_modules(PANGOFT2 REQUIRED IMPORTED_TARGET pangoft2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)

find_path(LAME_INCLUDE_DIR lame/lame.h REQUIRED)
find_library(LAME_LIBRARY mp3lame REQUIRED)
add_library(lame INTERFACE)
target_include_directories(lame SYSTEM INTERFACE ${LAME_INCLUDE_DIR})
target_link_libraries(lame INTERFACE ${LAME_LIBRARY})
