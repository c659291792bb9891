#!/usr/bin/env bash
# One-step set-up: install what is missing, build, then start the game (default) or run every test (--test).
#   bash setup.sh           build and play
#   bash setup.sh --test    build and run all tests (what CI runs): the sanitizer build, the fuzz
#                           targets' corpora (clang), the library built with clang and libc++
#                           as a phone's toolchain builds it (for x86-64 and ARM), and with g++
#                           for 32- and 64-bit ARM
#                           and the threaded suites under ThreadSanitizer
set -euo pipefail
cd "$(dirname "$0")"

mode=play
[ "${1:-}" = "--test" ] && mode=test

# 1. Packages. The tests also build the library for ARM, with packages of foreign architectures.
lists=(deps/apt-packages.txt)
[ "$mode" = test ] && lists+=(deps/apt-packages-cross.txt)
mapfile -t wanted < <(cat "${lists[@]}" | grep -v '^\s*#' | sed '/^\s*$/d')
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The foreign architectures the missing packages are of, and which of them dpkg does not know yet.
new_archs=()
for p in "${missing[@]}"; do
  case "$p" in
    *:*) arch=${p##*:}
         if ! dpkg --print-foreign-architectures | grep -qx "$arch" && [[ ! " ${new_archs[*]} " =~ " $arch " ]]; then
           new_archs+=("$arch")
         fi ;;
  esac
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    for arch in "${new_archs[@]}"; do dpkg --add-architecture "$arch"; done
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Install them with:"
    for arch in "${new_archs[@]}"; do echo "  sudo dpkg --add-architecture $arch"; done
    [ ${#new_archs[@]} -gt 0 ] && echo "  sudo apt-get update"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

# Over SSH without X forwarding (or on a machine with no desktop) the window cannot open: said
# before the build, so that nobody waits for a window that cannot come.
if [ "$mode" = play ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${SDL_VIDEODRIVER:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "setup.sh: there is no display here (over SSH, connect with ssh -X); the game will build, then say"
  echo "          that it cannot open its window. Headless: bash setup.sh --headless --script FILE"
fi

# 2. Build.
jobs=$(nproc)
if [ "$mode" = test ]; then
  # Tests run under AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors.
  build=build/test
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DMINE_SANITIZE=ON -DMINE_WERROR=ON
else
  build=build/release
  # Playing needs the game and its assets only.
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMINE_BUILD_TESTS=OFF
fi
cmake --build "$build" -j "$jobs"

# 3. Play or test.
if [ "$mode" = test ]; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  # use_tls=0: the leak checker does not walk thread-local storage as a root. Its walk of the
  # dynamic TLS that the GL driver's dlopen'ed modules leave behind can crash the checker itself
  # at exit ("Tracer caught signal 11", a bogus DTLS range); leaving a root out can only report
  # more leaks, never hide one.
  export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0:use_tls=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ctest --test-dir "$build" --output-on-failure -j "$jobs"

  # Every fuzz target, built with clang and libFuzzer, replays its corpus once.
  cmake -S . -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMINE_FUZZ=ON -DMINE_BUILD_TESTS=OFF -DMINE_BUILD_ASSETS=OFF
  cmake --build build/fuzz -j "$jobs" --target fuzz_targets
  ctest --test-dir build/fuzz -L fuzz --output-on-failure -j "$jobs"

  # The library as a phone's toolchain builds it: clang 19 with libc++ 19, the C++ library linked in
  # statically, warnings as errors; its exports are checked and the screen-free tests run.
  cmake -S . -B build/libcxx -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-clang-libcxx.cmake -DCMAKE_BUILD_TYPE=Release \
    -DMINE_LIBRARY_ONLY=ON -DMINE_SCREEN_FREE_TESTS=ON -DMINE_WERROR=ON
  cmake --build build/libcxx -j "$jobs"
  ctest --test-dir build/libcxx --output-on-failure -j "$jobs"

  # The library alone for 32- and 64-bit ARM with Debian's cross compilers, warnings as errors;
  # its exports are checked and the screen-free tests run under the user-mode emulator. One test
  # is left out there: its death test starts the test program anew, which the emulator cannot
  # (an ARM program is not executable for the build machine's kernel without binfmt).
  for arch in armhf arm64; do
    cmake -S . -B "build/$arch" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$arch.cmake -DCMAKE_BUILD_TYPE=Release \
      -DMINE_LIBRARY_ONLY=ON -DMINE_SCREEN_FREE_TESTS=ON -DMINE_WERROR=ON
    cmake --build "build/$arch" -j "$jobs"
    ctest --test-dir "build/$arch" --output-on-failure -j "$jobs" -E '^Settings[.]FirstUseSetsTheWhiteClearColour$'
  done

  # The same for 32- and 64-bit ARM with clang 19 and libc++ 19, the C++ library as the phone's
  # toolchain links it. Those architectures' libc++ archives cannot be installed beside the build
  # machine's own (deps/apt-unpacked-cross.txt): they are fetched at the same version and unpacked
  # into build/unpacked/<arch> once.
  mapfile -t unpacked < <(grep -v '^\s*#' deps/apt-unpacked-cross.txt | sed '/^\s*$/d')
  version=$(dpkg-query -W -f='${Version}' libc++-19-dev)
  for arch in armhf arm64; do
    root=build/unpacked/$arch
    if [ "$(cat "$root/version" 2>/dev/null)" != "$version" ]; then
      rm -rf "$root" && mkdir -p "$root/debs"
      (cd "$root/debs" && apt-get download -q "${unpacked[@]/%/:$arch=$version}")
      for deb in "$root"/debs/*.deb; do dpkg-deb -x "$deb" "$root/files"; done
      echo "$version" > "$root/version"
    fi
    cmake -S . -B "build/libcxx-$arch" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-clang-libcxx-$arch.cmake \
      -DMINE_LIBCXX_LIB_DIR="$PWD/$root/files/usr/lib/llvm-19/lib" -DCMAKE_BUILD_TYPE=Release \
      -DMINE_LIBRARY_ONLY=ON -DMINE_SCREEN_FREE_TESTS=ON -DMINE_WERROR=ON
    cmake --build "build/libcxx-$arch" -j "$jobs"
    ctest --test-dir "build/libcxx-$arch" --output-on-failure -j "$jobs" -E '^Settings[.]FirstUseSetsTheWhiteClearColour$'
  done

  # The suites that run threads (store, HTTP, the Java bridge and the UI thread's touches in a
  # real JVM), once more under ThreadSanitizer; the JVM tests start the game on the test build's assets.
  cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DMINE_TSAN=ON -DMINE_BUILD_ASSETS=OFF \
    -DMINE_JVM_ASSETS="$PWD/$build/assets"
  cmake --build build/tsan -j "$jobs" --target engine_services_tests bridge_tests libmine mine_jvm_gl jvm_test_classes
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --test-dir build/tsan -L threads --output-on-failure -j "$jobs"
else
  exec "$build/hosts/mine/mine" "$@"
fi
