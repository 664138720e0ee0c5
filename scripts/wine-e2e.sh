#!/usr/bin/env bash
# End to end on Windows under Wine: tavrel-cli.exe on COM5 against the Linux
# tavrel-emulator, whose terminal Wine's COM5 is linked to. A drawing read back,
# a full picture, a file sent to the card and fetched back, and a line that
# hangs up in the middle of a transfer.
#   scripts/wine-e2e.sh LINUX_BIN WINDOWS_BIN   (WINEPREFIX set, wineserver up)
set -euo pipefail
linux_bin=$(cd "$1" && pwd)
windows_bin=$(cd "$2" && pwd)
: "${WINEPREFIX:?WINEPREFIX must name the prefix in use}"
com5="$WINEPREFIX/dosdevices/com5"
work=$(mktemp -d "${TMPDIR:-/tmp}/tavrel-wine-e2e.XXXXXX")
emulator_pid=""
passed=0

stop_emulator() {
    if [ -n "$emulator_pid" ]; then
        kill "$emulator_pid" 2>/dev/null || true
        wait "$emulator_pid" 2>/dev/null || true
        emulator_pid=""
    fi
    rm -f "$com5"
}
trap 'stop_emulator; rm -rf "$work"' EXIT

# Starts the emulator on a pseudo-terminal linked as COM5; waits for the link.
start_emulator() {
    stop_emulator
    mkdir -p "$work/card"
    "$linux_bin/tavrel-emulator" --pty --headless --link "$com5" --sd "$work/card" "$@" \
        >"$work/emulator.out" 2>&1 &
    emulator_pid=$!
    for _ in $(seq 100); do
        [ -e "$com5" ] && return 0
        sleep 0.1
    done
    echo "wine-e2e: the emulator did not make $com5" >&2
    cat "$work/emulator.out" >&2
    exit 1
}

# Runs tavrel-cli.exe on COM5 with a bound; prints its output, returns its status.
cli() {
    timeout 120 wine "$windows_bin/tavrel-cli.exe" --port COM5 "$@" </dev/null 2>&1 | tr -d '\r'
    return "${PIPESTATUS[0]}"
}

check() { # NAME CONDITION-STATUS
    if [ "$2" -eq 0 ]; then
        passed=$((passed + 1))
        echo "[  PASSED  ] $1"
    else
        echo "[  FAILED  ] $1" >&2
        exit 1
    fi
}

win_path() { echo "Z:$1"; }

# The colours read back, one "R G B" line per read-pixel in the output.
pixels() { sed -n 's/.*color response: 6, \([0-9]*\), \([0-9]*\), \([0-9]*\)$/\1 \2 \3/p'; }
# Whether "R G B" is near the colour given as three 0/1 flags (5-6-5 on the module).
near() {
    local r g b
    read -r r g b <<<"$1"
    [ $(((r >= 240) == $2 && (r < 16) != $2)) -eq 1 ] &&
        [ $(((g >= 240) == $3 && (g < 16) != $3)) -eq 1 ] &&
        [ $(((b >= 240) == $4 && (b < 16) != $4)) -eq 1 ]
}

start_emulator

# A drawing read back with read-pixel.
cat >"$work/draw.txt" <<'SCRIPT'
set-foreground 255 0 0
clear-screen
draw-line 10 20 200 20
read-pixel 100 20
read-pixel 100 21
SCRIPT
out=$(cli --script "$(win_path "$work/draw.txt")") && status=0 || status=$?
colours=$(echo "$out" | pixels)
echo "$colours"
[ "$status" -eq 0 ] && near "$(echo "$colours" | sed -n 1p)" 1 0 0 &&
    near "$(echo "$colours" | sed -n 2p)" 0 0 0
check "a line drawn on COM5 reads back red where it was drawn" $?

# A full picture: a 320 x 240 bitmap, then one of its pixels read back.
python3 - "$work/full.bmp" <<'PY'
import struct, sys
w, h = 320, 240
row = bytearray()
for x in range(w):
    row += bytes((0, 255, 0)) if x < 160 else bytes((255, 0, 0))  # B, G, R
pixels = bytes(row) * h
header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(header + info + pixels)
PY
out=$(cli display-image "$(win_path "$work/full.bmp")" --depth 24) && status=0 || status=$?
echo "$out" | tail -n 3
[ "$status" -eq 0 ]
check "a full picture goes to the module over COM5" $?
out=$(cli read-pixel 300 100) && status=0 || status=$?
echo "$out" | tail -n 2
[ "$status" -eq 0 ] && near "$(echo "$out" | pixels)" 0 0 1
check "the picture's blue half reads back blue" $?

# Send File and Get File of 100 KB, identical both ways.
mkdir -p "$work/pc" "$work/back"
head -c 102400 /dev/urandom >"$work/pc/DATA.BIN"
out=$(cli sd-send "$(win_path "$work/pc/DATA.BIN")") && status=0 || status=$?
[ "$status" -eq 0 ] && cmp -s "$work/pc/DATA.BIN" "$work/card/DATA.BIN"
check "Send File of 100 KB arrives on the card byte for byte" $?
out=$(cli sd-get "$(win_path "$work/back/DATA.BIN")") && status=0 || status=$?
[ "$status" -eq 0 ] && cmp -s "$work/pc/DATA.BIN" "$work/back/DATA.BIN"
check "Get File of 100 KB comes back byte for byte" $?

# A line that hangs up in the middle of a transfer: the abort message, no hang.
start_emulator --fault hangup-after=20000
start=$(date +%s)
out=$(cli sd-send "$(win_path "$work/pc/DATA.BIN")") && status=0 || status=$?
took=$(($(date +%s) - start))
echo "$out" | tail -n 2
[ "$status" -eq 3 ] && echo "$out" | grep -q "Operation aborted." && [ "$took" -lt 60 ]
check "a hang-up during Send File ends it with its abort message (${took} s)" $?

stop_emulator
echo "$passed" >"$windows_bin/../wine-e2e.count"
echo "wine-e2e: $passed passed, 0 failed"
