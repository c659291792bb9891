# The library as a phone's own toolchain builds it, for 64-bit ARM (the processor of a phone's
# arm64-v8a): clang 19 with libc++ 19 linked in statically, and the multiarch -dev packages of the
# dependencies as the g++ cross build has them (cmake/toolchain-arm64.cmake).
# Debian's libc++ packages for arm64 cannot be installed beside the build machine's own (both hold
# /usr/lib/llvm-19/lib/libc++.a), so setup.sh unpacks their archives into a folder of the build
# (deps/apt-unpacked-cross.txt):
#   cmake -S . -B build/libcxx-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-clang-libcxx-arm64.cmake \
#     -DMINE_LIBCXX_LIB_DIR=<unpacked>/usr/lib/llvm-19/lib -DMINE_LIBRARY_ONLY=ON -DMINE_SCREEN_FREE_TESTS=ON
set(MINE_CROSS_TRIPLET aarch64-linux-gnu)
set(MINE_CROSS_PROCESSOR aarch64)
set(MINE_CROSS_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/clang-libcxx.cmake)
