# Cross build for 32-bit ARM (ARMv7, hard float; a phone's armeabi-v7a is the same processor),
# with Debian's cross compiler (g++-arm-linux-gnueabihf) and the multiarch -dev packages of the dependencies (libpng-dev:armhf, ...):
#   cmake -S . -B build/armhf -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-armhf.cmake -DMINE_LIBRARY_ONLY=ON
# setup.sh --test builds the library this way; docs/phone-build.md has the phone's own builds.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

# Libraries and pkg-config files of the foreign architecture only (its multiarch folder); the compiler finds its headers
# in /usr/include and /usr/include/arm-linux-gnueabihf by itself.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The JNI headers are the same for every architecture: the build machine's JDK has them.
set(JAVA_INCLUDE_PATH /usr/lib/jvm/java-17-openjdk-amd64/include CACHE PATH "")
set(JAVA_INCLUDE_PATH2 /usr/lib/jvm/java-17-openjdk-amd64/include/linux CACHE PATH "")

# Tests of this build (MINE_SCREEN_FREE_TESTS) run under the user-mode emulator, on the multiarch
# C library (libc6:armhf, which the -dev packages bring) in its usual place. Not with
# "-L /usr/arm-linux-gnueabihf": the cross compiler's own copy there is another build of the C library, and its
# loader with the multiarch libc.so.6 crashes the first thread a program starts.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
