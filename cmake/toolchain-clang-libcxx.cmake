# The library as a phone's own toolchain builds it, on the build machine: clang 19 with libc++ 19
# (Debian's clang-19, libc++-19-dev, libc++abi-19-dev), the same compiler and C++ library
# generation as a current NDK, with the C++ library linked in statically as the NDK's c++_static is:
#   cmake -S . -B build/libcxx -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-clang-libcxx.cmake \
#     -DMINE_LIBRARY_ONLY=ON -DMINE_SCREEN_FREE_TESTS=ON -DMINE_WERROR=ON
# setup.sh --test builds the library this way; docs/phone-build.md has the phone's own builds.
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-stdlib=libc++ -static-libstdc++")
endforeach()
# Debian's GoogleTest is built for libstdc++; the screen-free tests build it from its source
# package (googletest, /usr/src/googletest) with this C++ library.
set(MINE_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's source, built with the tests")
