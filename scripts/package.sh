#!/usr/bin/env bash
# Builds the Debian package (CPack) and checks it:
#   - desktop-file-validate on the menu entry, appstreamcli validate on the metainfo;
#   - lintian reports no errors;
#   - unpacked into a temporary root, the packaged demo service and client start (the client
#     on a private Xvfb display, pointed at the service); signed in as demo2 and shown the
#     account home and the funds view (views are built when first shown), the client reads
#     its button skins and its defaults file from the unpacked share/vardelo (watched with
#     strace).
# The package lands in the build folder (build-package, or VARDELO_PACKAGE_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/demo-service.sh
scripts/ensure-packages.sh desktop-file-utils appstream lintian dpkg-dev file strace xvfb xdotool
build=${VARDELO_PACKAGE_BUILD_DIR:-build-package}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DVARDELO_BUILD_TESTS=OFF -DVARDELO_BUILD_BENCH=OFF
fi
# Only what the package holds is built (cpack would otherwise build every target first).
cmake -S . -B "$build" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
nice -n 10 cmake --build "$build" -j "$(nproc)" --target vardelo_package_files
rm -f "$build"/vardelo_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/vardelo_*.deb)
echo "== package: $deb"
dpkg-deb --field "$deb" Package Version Depends Recommends

work=$(mktemp -d)
client_pid=
cleanup() {
    # strace detaches on SIGTERM and leaves the program running: end the program first.
    if [ -n "$client_pid" ]; then
        pkill -P "$client_pid" 2>/dev/null || true
        kill "$client_pid" 2>/dev/null || true
    fi
    [ -n "${demo_service_pid:-}" ] && kill "$demo_service_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
root="$work/root"
dpkg-deb -x "$deb" "$root"

echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/org.vardelo.Vardelo.desktop"
echo "== appstreamcli validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.vardelo.Vardelo.metainfo.xml"
echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "$deb"

echo "== the unpacked program"
start_private_display "$work" 1280x800
start_demo_service "$root/usr/bin/vardelo-service" "$work"
# A home of its own: no settings of the user running the check.
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb \
    strace -f -qq -e trace=openat -o "$work/files.log" "$root/usr/bin/vardelo" \
    >"$work/client.log" 2>&1 &
client_pid=$!

# Opened without an error: openat(..., "<path>", ...) = <fd>
opened() { grep -E "\"$root/usr/share/vardelo/$1\".* = [0-9]+$" "$work/files.log" >/dev/null 2>&1; }
skin=btn_highlight1.png
defaults='configure/\\351\\205\\215\\347\\275\\2561\.ini' # configure/配置1.ini as strace writes it
# Sign in as demo2 in the main window (902 × 642), then open the account home and the funds
# view, which read the defaults file and the skins.
origin_x=
for _ in $(seq 1 300); do
    for wid in $(xdotool search --onlyvisible --name '^Vardelo$' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$wid")"
        if [ "$WIDTH" -eq 902 ]; then origin_x=$X; origin_y=$Y; break 2; fi
    done
    sleep 0.1
done
[ -n "$origin_x" ] || { echo "the main window did not appear"; cat "$work/client.log"; exit 1; }
click() { xdotool mousemove "$((origin_x + $1))" "$((origin_y + $2))" click 1; sleep 0.8; }
sleep 2
# Nothing is written until the user does something (the sign-in remembers the name).
[ ! -e "$work/home/.config/Vardelo" ] || { echo "the client wrote settings at start"; exit 1; }
click 450 281
xdotool type --delay 20 demo2; xdotool key Tab; xdotool type --delay 20 pass1234
xdotool key Return; sleep 3
click $((20 + 95 * 4 + 45)) 77 # account home
click $((20 + 95 * 5 + 45)) 77 # funds
for _ in $(seq 1 300); do
    if opened "$skin" && opened "$defaults"; then break; fi
    kill -0 "$client_pid" 2>/dev/null || break
    sleep 0.1
done
if ! kill -0 "$client_pid" 2>/dev/null; then
    echo "the packaged client ended early:"; cat "$work/client.log"; exit 1
fi
opened "$skin" || { echo "the client did not read share/vardelo/$skin"; exit 1; }
opened "$defaults" || { echo "the client did not read share/vardelo/configure/配置1.ini"; exit 1; }
grep -E "\"$root/usr/share/vardelo/[^\"]*\".* = [0-9]+$" "$work/files.log" |
    sed -E 's/.*"([^"]*)".*/  read \1/' | sort -u
echo "== package checked: $deb"
