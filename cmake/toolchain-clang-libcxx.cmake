# The library as a phone's own toolchain builds it, on the build machine: clang 19 with libc++ 19
# (Debian's clang-19, lld-19, libc++-19-dev, libc++abi-19-dev), the same compiler and C++ library
# generation as a current NDK, with the C++ library linked in statically as the NDK's c++_static is:
#   cmake -S . -B build/libcxx -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-clang-libcxx.cmake \
#     -DMINE_LIBRARY_ONLY=ON -DMINE_SCREEN_FREE_TESTS=ON -DMINE_WERROR=ON
# setup.sh --test builds the library this way; docs/phone-build.md has the phone's own builds.
include(${CMAKE_CURRENT_LIST_DIR}/clang-libcxx.cmake)
