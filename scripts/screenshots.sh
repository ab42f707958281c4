#!/usr/bin/env bash
# Screenshots of every view and window of the client at a pixel ratio (default 2), under
# Xvfb, against the demo service, for looking at: blur, clipped text, misplaced pictures.
#   scripts/screenshots.sh [output folder] [build folder]
# (defaults /tmp/vardelo-shots and build-tests; VARDELO_SHOT_SCALE sets the ratio). The
# client is driven with xdotool as a user would: it logs in as demo2 and walks the
# navigation, the strips and the windows they open, then logs in again as demo3 for the
# service card. One PNG per view or window.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/demo-service.sh
out=${1:-/tmp/vardelo-shots}
build=${2:-build-tests}
scale=${VARDELO_SHOT_SCALE:-2}
scripts/ensure-packages.sh xvfb xdotool imagemagick
mkdir -p "$out"
work=$(mktemp -d)
client_pid=
cleanup() {
    [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null || true
    [ -n "${demo_service_pid:-}" ] && kill "$demo_service_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_private_display "$work" 2000x1400
start_demo_service "$build/bin/vardelo-service" "$work"
# Starts the client (the user's settings kept from the run before) and waits for its main
# window (the splash comes first, with the same title): 902 × 642 at the ratio.
start_client() {
    if [ -n "$client_pid" ]; then
        kill "$client_pid" 2>/dev/null || true
        wait "$client_pid" 2>/dev/null || true
    fi
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb \
        QT_SCALE_FACTOR="$scale" "$build/bin/vardelo" >"$work/client.log" 2>&1 &
    client_pid=$!
    origin_x=
    for _ in $(seq 1 300); do
        for wid in $(xdotool search --onlyvisible --name '^Vardelo$' 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$wid")"
            if [ "$WIDTH" -eq $((902 * scale)) ]; then origin_x=$X; origin_y=$Y; main_wid=$wid; return; fi
        done
        sleep 0.1
    done
    echo "the main window did not appear"; cat "$work/client.log"; exit 1
}
start_client

# Settling time for a repaint or a reply from the demo service on loopback.
settle() { sleep "${1:-0.8}"; }
# A click at x,y in the main window's own (device-independent) coordinates.
click() {
    # The third argument is xdotool's click options and button, split into words.
    # shellcheck disable=SC2086
    xdotool mousemove "$((origin_x + $1 * scale))" "$((origin_y + $2 * scale))" click ${3:-1}
    settle
}
doubleclick() { click "$1" "$2" "--repeat 2 --delay 90 1"; }
key() { xdotool key "$@"; settle; }
# Without a window manager no window is made active: Escape goes to the newest window
# other than the main one, given the input focus first.
escape() {
    local top=
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        [ "$id" != "$main_wid" ] && top=$id
    done
    if [ -n "$top" ]; then xdotool windowfocus --sync "$top"; fi
    key Escape
    if [ -n "$top" ]; then xdotool windowfocus --sync "$main_wid"; fi
}
typed() { xdotool type --delay 20 "$1"; }
shot() {
    import -window root -trim +repage "$out/$1.png"
    echo "  $out/$1.png"
}
nav() { click "$((20 + 95 * ($1 - 1) + 45))" 77; }

echo "== screenshots at ${scale}x"
settle 2
shot 01-login
click 419 434; shot 02-register
nav 1
click 568 434; shot 03-recover-password; escape

# Log in as demo2.
click 450 281; typed demo2; key Tab; typed pass1234; key Return
settle 3
shot 04-funds-summary
click 40 574; shot 05-change-password
click 100 574; shot 06-upgrade
click 160 574; shot 07-privileges
click 98 499; settle; shot 08-tasks; escape

nav 2
for page in 1 2 3 4 5 6; do
    click 85 "$((133 + 25 + 50 * (page - 1)))"
    shot "1${page}-recharge-${page}"
done
nav 3
for page in 1 2 3 4; do
    click 85 "$((133 + 25 + 50 * (page - 1)))"
    shot "2${page}-verification-${page}"
done
nav 4; shot 30-tools
nav 5; shot 31-account-home
click 696 311; shot 32-auto-sign-in; escape
# The appearance dialog: a double click on the header row of the sign-in records grid, which
# takes clicks once "刷新签到记录" has loaded the records.
click 840 311; settle 2; shot 31-account-home-records
doubleclick 300 393; shot 33-appearance; escape
nav 6; shot 40-top-up
for page in 2 3; do
    click 98 "$((133 + 25 + 50 * (page - 1)))"
    shot "4${page}-funds-${page}"
done
click 98 158
click 439 187; typed 10
click 269 261; click 239 497; click 304 552; settle 2
shot 44-qr-code; escape
nav 7; shot 50-records

# An enterprise account (demo3) has the service card in the avatar's menu. The client starts
# again: the account box shows the name remembered from demo2's login.
start_client
settle 2
click 450 281; key ctrl+a; typed demo3; key Tab; typed pass1234; key Return
settle 3
click 101 228; key Down Down Down Return; settle; shot 60-service-card; escape
echo "== done"
