#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# the whole test suite under them. Any report fails the run.
#
#   scripts/run-sanitizers.sh [ctest arguments...]
#
# VARDELO_SANITIZE_TARGETS="vardelo_tests_verify" builds only those targets (the test program
# of a folder; then pass e.g. -R 'tst_tool_catalog|tst_verify_core' to ctest), for a quicker
# look at one area.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh

build=${VARDELO_SANITIZE_BUILD_DIR:-build-sanitize}
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DVARDELO_BUILD_TESTS=ON -DVARDELO_BUILD_BENCH=OFF >/dev/null
if [ -n "${VARDELO_SANITIZE_TARGETS:-}" ]; then
    # shellcheck disable=SC2086
    cmake --build "$build" -j "$(nproc)" --target $VARDELO_SANITIZE_TARGETS
else
    cmake --build "$build" -j "$(nproc)"
fi

# Leaks inside system libraries that the program cannot free (font and display caches
# kept until exit) are listed in scripts/lsan.supp.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
root=$PWD
cd "$build"
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j "$(nproc)" -LE webengine "$@" ||
    status=$?
# The web engine frees some of its own objects through a base whose size differs from the
# allocated one, and keeps memory until exit; for the tests that load it that one check is
# left out and the engine's own leaks are suppressed. Every other check stays.
cat "$root/scripts/lsan.supp" "$root/scripts/lsan-webengine.supp" >lsan-webengine.supp
ASAN_OPTIONS="$ASAN_OPTIONS:new_delete_type_mismatch=0" \
    LSAN_OPTIONS="suppressions=$PWD/lsan-webengine.supp:print_suppressions=0" \
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -L webengine "$@" ||
    status=$?
exit "$status"
