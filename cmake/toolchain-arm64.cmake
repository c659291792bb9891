# Cross build for 64-bit ARM (a phone's arm64-v8a is the same processor), with Debian's cross
# compiler (g++-aarch64-linux-gnu) and the multiarch -dev packages of the dependencies (libpng-dev:arm64, ...):
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-arm64.cmake -DMINE_LIBRARY_ONLY=ON
# setup.sh --test builds the library this way; docs/phone-build.md has the phone's own builds.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries and pkg-config files of the foreign architecture only (its multiarch folder); the compiler finds its headers
# in /usr/include and /usr/include/aarch64-linux-gnu by itself.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The JNI headers are the same for every architecture: the build machine's JDK has them.
set(JAVA_INCLUDE_PATH /usr/lib/jvm/java-17-openjdk-amd64/include CACHE PATH "")
set(JAVA_INCLUDE_PATH2 /usr/lib/jvm/java-17-openjdk-amd64/include/linux CACHE PATH "")

# Tests of this build (MINE_SCREEN_FREE_TESTS) run under the user-mode emulator, on the multiarch
# C library (libc6:arm64, which the -dev packages bring) in its usual place. Not with
# "-L /usr/aarch64-linux-gnu": the cross compiler's own copy there is another build of the C library, and its
# loader with the multiarch libc.so.6 crashes the first thread a program starts.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
