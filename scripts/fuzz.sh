#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each one for SECONDS seconds (default 60).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# The growing corpus of each target is kept in build-fuzz/corpus/<target> (seeded from
# fuzz/corpus/<target>); an input that crashes or breaks a checked property is written to
# build-fuzz/findings/<target>/ and the script ends with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_reply_readers fuzz_amount fuzz_outside_pages fuzz_http_head fuzz_request_frame fuzz_batch_import)

scripts/ensure-packages.sh clang-14 libclang-rt-14-dev
build=${VARDELO_FUZZ_BUILD_DIR:-build-fuzz}
# (The function check of UBSan is left out: clang 14 cannot build coroutines with it
# under coverage instrumentation.)
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS="$flags" \
    -DVARDELO_BUILD_TESTS=OFF -DVARDELO_BUILD_BENCH=OFF -DVARDELO_BUILD_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

status=0
printf '%-22s %12s %10s %8s\n' target runs "exec/s" result
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    log="$build/$target.log"
    mkdir -p "$corpus" "$findings"
    result=clean
    if ! UBSAN_OPTIONS=print_stacktrace=1 "$build/fuzz/$target" -max_total_time="$seconds" \
            -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
        result="FINDING (see $log)"
        status=1
    fi
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    printf '%-22s %12s %10s %8s\n' "$target" "$runs" "$rate" "$result"
done
exit $status
