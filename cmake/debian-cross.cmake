# What the cross builds with Debian's cross compilers share; a toolchain file sets the triplet
# (MINE_CROSS_TRIPLET, e.g. aarch64-linux-gnu), the processor and the user-mode emulator, then
# includes this file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${MINE_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${MINE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${MINE_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${MINE_CROSS_TRIPLET})

# Libraries and pkg-config files of the foreign architecture only (its multiarch folder); the compiler finds its headers
# in /usr/include and /usr/include/<triplet> by itself.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${MINE_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The JNI headers are the same for every architecture: the build machine's JDK has them.
set(JAVA_INCLUDE_PATH /usr/lib/jvm/java-17-openjdk-amd64/include CACHE PATH "")
set(JAVA_INCLUDE_PATH2 /usr/lib/jvm/java-17-openjdk-amd64/include/linux CACHE PATH "")

# Tests of this build (MINE_SCREEN_FREE_TESTS) run under the user-mode emulator, on the multiarch
# C library (libc6:<arch>, which the -dev packages bring) in its usual place. Not with
# "-L /usr/<triplet>": the cross compiler's own copy there is another build of the C library, and its
# loader with the multiarch libc.so.6 crashes the first thread a program starts.
set(CMAKE_CROSSCOMPILING_EMULATOR ${MINE_CROSS_EMULATOR})
