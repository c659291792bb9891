# Cross build for 64-bit ARM (a phone's arm64-v8a is the same processor), with Debian's cross
# compiler (g++-aarch64-linux-gnu) and the multiarch -dev packages of the dependencies (libpng-dev:arm64, ...):
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-arm64.cmake -DMINE_LIBRARY_ONLY=ON
# setup.sh --test builds the library this way; docs/phone-build.md has the phone's own builds.
set(MINE_CROSS_TRIPLET aarch64-linux-gnu)
set(MINE_CROSS_PROCESSOR aarch64)
set(MINE_CROSS_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
