#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh
# The written rules first: formatting (clang-format) is checked before anything is built.
scripts/format.sh --check
build=${VARDELO_TEST_BUILD_DIR:-build-tests}
# Optimised as for release, but at -O2 and without debug information: the debug information
# took about a third of the compile time. scripts/run-sanitizers.sh builds with it.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DVARDELO_BUILD_TESTS=ON -DVARDELO_WERROR=ON
cmake --build "$build" -j "$(nproc)"
# Two tests per core: many of them spend most of their time waiting for the demo service's
# timers (held replies, orders answered later, the follow-up's first look), not computing.
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j "$(($(nproc) * 2))")
# clang-tidy on the files changed since the last commit whose whole tree was checked clean
# (.ci/tidy-baseline; scripts/tidy.sh --all checks everything, too slow for every run).
VARDELO_TIDY_BUILD_DIR=$build scripts/tidy.sh
