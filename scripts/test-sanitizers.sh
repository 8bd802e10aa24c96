#!/usr/bin/env bash
# Builds the core, the command-line tool and their tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs those tests. Any finding stops the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DHL_BUILD_GUI="${HL_SANITIZE_GUI:-OFF}" -DHL_BUILD_TESTS=ON -DHL_BUILD_BENCH=OFF "$@"
cmake --build "$root/build-asan" --parallel "$(nproc)"
cd "$root/build-asan"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
