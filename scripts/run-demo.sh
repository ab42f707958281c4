#!/usr/bin/env bash
# Builds the program and the demo service, starts the service on loopback, runs the
# program against it and stops the service when the program closes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh
build=${VARDELO_DEMO_BUILD_DIR:-build-demo}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARDELO_BUILD_TESTS=OFF -DVARDELO_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)"

host=127.0.0.1
service_port=${VARDELO_DEMO_SERVICE_PORT:-9523}
file_port=${VARDELO_DEMO_FILE_PORT:-9522}
outside_port=${VARDELO_DEMO_OUTSIDE_PORT:-9524}
data=${VARDELO_DEMO_DATA:-$PWD/$build/demo-data.sqlite}

"$build/bin/vardelo-service" --host "$host" --service-port "$service_port" \
    --file-port "$file_port" --outside-port "$outside_port" --data "$data" &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true' EXIT

# Wait until the service answers.
for _ in $(seq 1 50); do
    if (exec 3<>"/dev/tcp/$host/$service_port") 2>/dev/null; then break; fi
    sleep 0.1
done

export VARDELO_SERVICE_URL="http://$host:$service_port/"
export VARDELO_FILE_URL="http://$host:$file_port/"
for name in MOBINFO QQPORTRAIT IDINFO SITE TOOLS; do
    export "VARDELO_${name}_URL=http://$host:$outside_port"
done
"$build/bin/vardelo"
