# Cross build for 32-bit ARM (ARMv7, hard float; a phone's armeabi-v7a is the same processor),
# with Debian's cross compiler (g++-arm-linux-gnueabihf) and the multiarch -dev packages of the dependencies (libpng-dev:armhf, ...):
#   cmake -S . -B build/armhf -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-armhf.cmake -DMINE_LIBRARY_ONLY=ON
# setup.sh --test builds the library this way; docs/phone-build.md has the phone's own builds.
set(MINE_CROSS_TRIPLET arm-linux-gnueabihf)
set(MINE_CROSS_PROCESSOR arm)
set(MINE_CROSS_EMULATOR qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
