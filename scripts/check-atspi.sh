#!/usr/bin/env bash
# Checks the login form through the real accessibility bus: under Xvfb, in a D-Bus session
# of its own with at-spi2-core's bus, starts the demo service and the client against it,
# and has scripts/atspi-login-form.py (pyatspi) find the account and password boxes and the
# login buttons by their names. Exits 0 when all are found.
#   scripts/check-atspi.sh [build folder]   (default build-tests; the client and the demo
#                                            service are built there when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/demo-service.sh
build=${1:-${VARDELO_ATSPI_BUILD_DIR:-build-tests}}

# First the display; then the script runs itself again in a D-Bus session of its own, so
# the accessibility bus (org.a11y.Bus, started on demand by at-spi-bus-launcher) is too.
if [ "${VARDELO_ATSPI_INNER:-}" != 1 ]; then
    scripts/ensure-packages.sh xvfb dbus at-spi2-core python3-pyatspi
    if [ ! -x "$build/bin/vardelo" ] || [ ! -x "$build/bin/vardelo-service" ]; then
        if [ ! -f "$build/CMakeCache.txt" ]; then
            cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
                -DVARDELO_BUILD_TESTS=OFF -DVARDELO_BUILD_BENCH=OFF
        fi
        nice -n 10 cmake --build "$build" -j "$(nproc)" --target vardelo vardelo-service
    fi
    work=$(mktemp -d)
    trap 'kill "$xvfb_pid" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
    # Xvfb picks a free display and writes its number.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    export DISPLAY=":$(cat "$work/display")"
    VARDELO_ATSPI_INNER=1 VARDELO_ATSPI_WORK="$work" \
        dbus-run-session -- "$0" "$build" 2> >(grep -v "fd limit" >&2)
    exit $?
fi

work=$VARDELO_ATSPI_WORK
client_pid=
cleanup() {
    [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null || true
    [ -n "${demo_service_pid:-}" ] && kill "$demo_service_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT

start_demo_service "$build/bin/vardelo-service" "$work"
# The accessibility bus up before the client looks for it (at-spi-bus-launcher, on demand).
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null
# Qt speaks to the accessibility bus only when asked to (no desktop says so here).
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
    "$build/bin/vardelo" >"$work/client.log" 2>&1 &
client_pid=$!

echo "== the login form on the accessibility bus"
# Debian's own Python: pyatspi is its package, not a pip one.
if /usr/bin/python3 scripts/atspi-login-form.py --app vardelo --timeout 60; then
    status=0
else
    status=1
    echo "-- client output:"; cat "$work/client.log"
fi
kill -0 "$client_pid" 2>/dev/null || { echo "the client ended early"; status=1; }
exit $status
