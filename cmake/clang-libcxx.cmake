# What the builds with clang 19 and libc++ 19 share (the compiler and C++ library generation of a
# current NDK): the C++ library linked in statically, as the NDK's c++_static is, and lld as the
# NDK links. A toolchain file includes this file; a cross one first names the target
# (MINE_CROSS_TRIPLET) and the folder of that architecture's libc++ archives (MINE_LIBCXX_LIB_DIR).
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
set(link "-stdlib=libc++ -static-libstdc++ -fuse-ld=lld")
if(MINE_CROSS_TRIPLET)
  if(NOT MINE_LIBCXX_LIB_DIR OR NOT EXISTS "${MINE_LIBCXX_LIB_DIR}/libc++.a")
    message(FATAL_ERROR "MINE_LIBCXX_LIB_DIR names no folder with ${MINE_CROSS_TRIPLET}'s libc++.a (setup.sh --test unpacks it)")
  endif()
  # The test programs CMake builds while it configures read the toolchain file too.
  list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MINE_LIBCXX_LIB_DIR)
  set(CMAKE_C_COMPILER_TARGET ${MINE_CROSS_TRIPLET})
  set(CMAKE_CXX_COMPILER_TARGET ${MINE_CROSS_TRIPLET})
  # The foreign architecture's libc++, libc++abi and LLVM's unwinder, linked in statically as the
  # NDK links its own: libc++abi of that build unwinds with it (with the GCC runtime's unwinder an
  # exception on 32-bit ARM is never caught).
  string(APPEND link " -L${MINE_LIBCXX_LIB_DIR}")
  set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "-l:libunwind.a")
endif()
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "${link}")
endforeach()
# tests/library checks that libmine.so needs no shared C++ runtime.
set(MINE_STATIC_CXX_RUNTIME ON CACHE BOOL "The C++ runtime is linked in statically")
# Debian's GoogleTest is built for libstdc++; the screen-free tests build it from its source
# package (googletest, /usr/src/googletest) with this C++ library.
set(MINE_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's source, built with the tests")
