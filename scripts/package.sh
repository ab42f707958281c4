#!/usr/bin/env bash
# Builds the Debian package (CPack) and checks it:
#   - desktop-file-validate on the menu entry, appstreamcli validate on the metainfo;
#   - lintian reports no errors and no warnings;
#   - every program has a manual page that formats without warnings, and
#     the doc README covers the demo, its accounts and the settings;
#   - the binaries are built hardened (fortified, bind-now);
#   - unpacked into a temporary root, the menu entry's "演示模式" action (vardelo --demo) runs
#     as an unprivileged user on a private Xvfb display: it starts the packaged demo service
#     itself; the window's class is the entry's StartupWMClass; logged in as demo2 and shown
#     the account home and the funds view (views are built when first shown), the client
#     reads its button skins and its defaults file from the unpacked share/vardelo (watched
#     with strace); when the client ends, so does the service.
# The package lands in the build folder (build-package, or VARDELO_PACKAGE_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/demo-service.sh
scripts/ensure-packages.sh desktop-file-utils appstream lintian dpkg-dev file strace xvfb xdotool \
    x11-utils groff-base man-db util-linux
build=${VARDELO_PACKAGE_BUILD_DIR:-build-package}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DVARDELO_BUILD_TESTS=OFF -DVARDELO_BUILD_BENCH=OFF
fi
# Debian's hardening flags (fortify, stack protector, relro and bind-now), as
# dpkg-buildflags gives them. Only what the package holds is built (cpack would otherwise
# build every target first).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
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
lintian --fail-on error,warning --tag-display-limit 0 "$deb"

echo "== manual pages and README"
for page in $(ls "$root/usr/bin"); do
    file="$root/usr/share/man/man1/$page.1.gz"
    [ -f "$file" ] || { echo "no manual page $page(1)"; exit 1; }
    warnings=$(zcat "$file" | LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || { echo "$page(1): $warnings"; exit 1; }
done
readme="$root/usr/share/doc/vardelo/README"
for words in 'vardelo --demo' '演示模式' demo2 pass1234 pay123456 VARDELO_SERVICE_URL \
    vardelo.ini ServiceUrl; do
    grep -qF -- "$words" "$readme" || { echo "the doc README does not mention $words"; exit 1; }
done

echo "== hardening"
# Compiled fortified (the programs call few libc functions that have fortified forms, so the
# flags are what to check), linked relro and bind-now.
grep -E '^CMAKE_CXX_FLAGS:.*-D_FORTIFY_SOURCE=[23]' "$build/CMakeCache.txt" >/dev/null ||
    { echo "not compiled with _FORTIFY_SOURCE"; exit 1; }
for binary in "$root"/usr/bin/*; do
    readelf -d "$binary" | grep -qE 'BIND_NOW|FLAGS.*NOW' || { echo "$binary: no bind-now"; exit 1; }
    readelf -l "$binary" | grep -q GNU_RELRO || { echo "$binary: no relro"; exit 1; }
done

echo "== the unpacked program, from the menu entry's demo action"
start_private_display "$work" 1280x800
desktop="$root/usr/share/applications/org.vardelo.Vardelo.desktop"
demo_exec=$(sed -n '/^\[Desktop Action demo\]/,/^\[/s/^Exec=//p' "$desktop")
[ "$demo_exec" = "vardelo --demo" ] || { echo "the demo action runs '$demo_exec'"; exit 1; }
# A home of its own (no settings of the user running the check), and as an unprivileged
# user when the check runs as root: the demo must need no rights.
mkdir -p "$work/home"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$work/home"
    chmod 755 "$work"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
env -u VARDELO_SERVICE_URL -u VARDELO_FILE_URL HOME="$work/home" \
    XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    QT_QPA_PLATFORM=xcb \
    strace -f -qq -e trace=openat -o "$work/files.log" \
    "${as_user[@]}" "$root/usr/bin/vardelo" --demo >"$work/client.log" 2>&1 &
client_pid=$!

# Opened without an error: openat(..., "<path>", ...) = <fd>
opened() { grep -E "\"$root/usr/share/vardelo/$1\".* = [0-9]+$" "$work/files.log" >/dev/null 2>&1; }
skin=btn_highlight1.png
defaults='configure/\\351\\205\\215\\347\\275\\2561\.ini' # configure/配置1.ini as strace writes it
# Log in as demo2 in the main window (902 × 642), then open the account home and the funds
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
wm_class=$(xprop -id "$wid" WM_CLASS | sed -E 's/.*", "([^"]*)"$/\1/')
entry_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ "$wm_class" = "$entry_class" ] ||
    { echo "window class '$wm_class', StartupWMClass '$entry_class'"; exit 1; }
service_pid=$(pgrep -f "^$root/usr/bin/vardelo-service" | head -1)
[ -n "$service_pid" ] || { echo "the demo action started no demo service"; exit 1; }
[ "$(stat -c %u "/proc/$service_pid")" = "$(stat -c %u "$work/home")" ] ||
    { echo "the demo service does not run as the client's user"; exit 1; }
click() { xdotool mousemove "$((origin_x + $1))" "$((origin_y + $2))" click 1; sleep 0.8; }
sleep 2
# Nothing is written until the user does something (the login remembers the name); the
# demo's data lives in the user's data folder.
[ ! -e "$work/home/.config/Vardelo" ] || { echo "the client wrote settings at start"; exit 1; }
[ -f "$work/home/.local/share/Vardelo/demo.sqlite" ] ||
    { echo "the demo data is not in the user's data folder"; exit 1; }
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
# The demo service ends with the client, however the client ends.
pkill -P "$client_pid" 2>/dev/null || true
kill "$client_pid" 2>/dev/null || true
wait "$client_pid" 2>/dev/null || true
client_pid=
for _ in $(seq 1 50); do kill -0 "$service_pid" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$service_pid" 2>/dev/null || { echo "the demo service outlived the client"; exit 1; }
echo "== package checked: $deb"
