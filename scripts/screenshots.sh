#!/usr/bin/env bash
# Takes the user guide's screenshots (docs/images/*.png) from the built
# console, driven as a user drives it: under a virtual display (Xvfb) with a
# window manager (openbox), real clicks and keys from xdotool, pictures taken
# with ImageMagick's import. The console runs on a fresh emulated module in a
# home folder of its own, so the pictures are the same on every machine.
#   bash scripts/screenshots.sh [BINDIR]     (default build/bin)
set -euo pipefail
cd "$(dirname "$0")/.."
bindir=$(realpath "${1:-build/bin}")
out=$PWD/docs/images
for tool in Xvfb openbox xdotool import xwininfo; do
    command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (bash scripts/setup.sh)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tavrel-guide.XXXXXX")
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "screenshots: $*" >&2
    exit 1
}

# The display: Xvfb picks a free number and writes it to the pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 display <&3 || fail "Xvfb did not start"
export DISPLAY=:$display
mkdir -m 700 "$work/home" "$work/run"
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config
unset QT_QPA_PLATFORM
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

# The window named NAME, once it is on the screen (30 s at most: a loaded
# machine starts programs slowly).
window() {
    local id
    id=$(timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1) ||
        fail "no window '$1' appeared"
    echo "$id"
}
front() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    sleep 0.3
}
shot() { # WINDOW FILE
    front "$1" # nothing in front of it
    sleep 0.5  # the last repaint
    import -window "$1" -frame "$out/$2" || fail "cannot take $2"
    echo "docs/images/$2"
}
# Real key presses and typing (XTEST) into WINDOW, brought to the front first.
press() {
    front "$1"
    shift
    xdotool key --delay 50 "$@"
}
typein() {
    front "$1"
    xdotool type --delay 20 "$2"
}
# Clicks the centre of a control at X,Y (W x H) in dialog units, in a window
# WU x HU of them, whatever the font makes of a unit.
click_du() { # WINDOW WU HU X Y W H
    local geometry width height
    geometry=$(xwininfo -id "$1")
    width=$(awk '/Width:/ { print $2 }' <<<"$geometry")
    height=$(awk '/Height:/ { print $2 }' <<<"$geometry")
    front "$1"
    xdotool mousemove --window "$1" $(( ($4 * 2 + $6) * width / ($2 * 2) )) \
        $(( ($5 * 2 + $7) * height / ($3 * 2) )) click 1
}

"$bindir/tavrel-interface" --port emulator >"$work/console.log" 2>&1 &
pids+=($!)
main=$(window "Corvane System Module Serial Control Test Interface")
shot "$main" console.png

click_du "$main" 484 332 18 30 69 30 # Open Port
dialog=$(window "Open Com Port")
shot "$dialog" open-port.png
click_du "$dialog" 132 106 18 84 50 14 # OK
emulator=$(window "Corvane System Module \\(emulator\\) on .*")

click_du "$main" 484 332 12 138 78 18 # Draw Line
dialog=$(window "Enter Coordinates")
press "$dialog" Tab Tab # X1, Y1 keep the remembered 0, 0
typein "$dialog" "319"
press "$dialog" Tab
typein "$dialog" "239"
click_du "$dialog" 161 76 108 54 50 14 # OK
sleep 1
shot "$main" console-draw-line.png
shot "$emulator" emulator.png

press "$main" ctrl+t # Show Traffic
traffic=$(window "Traffic")
shot "$traffic" traffic.png
