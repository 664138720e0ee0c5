#!/usr/bin/env bash
# End to end on Windows under Wine: tavrel-cli.exe on COM5 against the Linux
# tavrel-emulator, whose terminal Wine's COM5 is linked to. A drawing read back,
# a full picture, a file sent to the card and fetched back, and a line that
# hangs up in the middle of a transfer. Then the "emulator" port: two runs of
# tavrel-cli.exe share the user's lasting emulator (the Linux one, serving the
# loopback link where tavrel-cli.exe looks for it), and a second client is
# refused while one is attached. When the Windows build has its windows
# (tavrel-interface.exe, tavrel-emulator.exe): tavrel-cli.exe starts
# tavrel-emulator.exe itself, a picture is paced by it, tavrel-emulator.exe
# serves COM6 to the Linux tavrel-cli through a linked pair of terminals, and
# the console's window maps on the X display in $DISPLAY.
#   scripts/wine-e2e.sh LINUX_BIN WINDOWS_BIN   (WINEPREFIX set, wineserver up)
set -euo pipefail
linux_bin=$(cd "$1" && pwd)
windows_bin=$(cd "$2" && pwd)
: "${WINEPREFIX:?WINEPREFIX must name the prefix in use}"
com5="$WINEPREFIX/dosdevices/com5"
work=$(mktemp -d "${TMPDIR:-/tmp}/tavrel-wine-e2e.XXXXXX")
emulator_pid=""
holder_pid=""
socat_pid=""
window_pid=""
passed=0

stop_emulator() {
    for pid in "$window_pid" "$socat_pid"; do
        if [ -n "$pid" ]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    window_pid=""
    socat_pid=""
    if [ -n "$holder_pid" ]; then
        kill "$holder_pid" 2>/dev/null || true
        wait "$holder_pid" 2>/dev/null || true
        holder_pid=""
    fi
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

# Runs tavrel-cli.exe on a port with a bound; prints its output, returns its status.
cli_on() {
    local port=$1
    shift
    timeout 120 wine "$windows_bin/tavrel-cli.exe" --port "$port" "$@" </dev/null 2>&1 | tr -d '\r'
    return "${PIPESTATUS[0]}"
}
cli() { cli_on COM5 "$@"; }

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

# tavrel-cli.exe --serve: JSON requests on its standard input through a pipe,
# each answered by one line with its id; a malformed line gets an error and
# the session goes on; the end of input ends it with 0.
serve_in='{"id": 1, "command": "adc", "args": ["1"]}
not json
{"id": "two", "command": "draw-line", "args": [0, 0, 999, 0]}
{"id": 3, "command": "read-pixel", "args": [300, 100]}'
out=$(printf '%s\n' "$serve_in" | timeout 120 wine "$windows_bin/tavrel-cli.exe" --port COM5 --serve 2>/dev/null |
    tr -d '\r') && status=0 || status=$?
echo "$out"
[ "$status" -eq 0 ] && python3 -c '
import json, sys
answers = [json.loads(line) for line in sys.stdin.read().splitlines()]
assert [(a["id"], a["exit"]) for a in answers] == [(1, 0), (None, 2), ("two", 2), (3, 0)], answers
assert answers[0]["answer"] == "ack" and answers[0]["values"]["channel"] == 1
assert answers[3]["values"] == {"r": 0, "g": 0, "b": 255}, answers[3]
' <<<"$out"
check "tavrel-cli.exe --serve answers each request on its pipe with its id" $?

# A COM port whose line hangs up in the middle of a transfer: the abort
# message, then one line saying the line closed at the far end (after it only
# the note naming the script's line); the script ends there with 4 (the next
# line is never sent), no hang.
closed="The line was closed at the far end (the module was unplugged or the emulator ended)."
printf 'sd-send %s\nclear-screen\n' "$(win_path "$work/pc/DATA.BIN")" >"$work/hangup.txt"
start_emulator --fault hangup-after=20000
start=$(date +%s)
out=$(cli --script "$(win_path "$work/hangup.txt")") && status=0 || status=$?
took=$(($(date +%s) - start))
echo "$out" | tail -n 3
[ "$status" -eq 4 ] && echo "$out" | grep -q "Operation aborted." &&
    [ "$(echo "$out" | grep -c -F "$closed")" -eq 1 ] && [ "$(echo "$out" | grep -v '^line [0-9]*: ' | tail -n 1)" = "$closed" ] &&
    ! echo "$out" | grep -q "Erase Screen" && [ "$took" -lt 60 ]
check "a hang-up on COM5 during Send File ends the run with 4, said once (${took} s)" $?

stop_emulator

# The "emulator" port. tavrel-cli.exe looks for this user's lasting emulator
# in %LOCALAPPDATA%\Tavrel\emulator, a file naming a loopback port and its
# tokens; the Linux emulator serves exactly that with --local-tcp.
local_appdata=$(wine cmd /c 'echo %LOCALAPPDATA%' </dev/null 2>/dev/null | tr -d '\r')
link_folder=$(winepath -u "$local_appdata\\Tavrel" 2>/dev/null)
link_file="$link_folder/emulator"
mkdir -p "$link_folder" "$work/user-card"
chmod 700 "$link_folder"
rm -f "$link_file" # left by an emulator that was ended by force
"$linux_bin/tavrel-emulator" --headless --local-tcp "$link_file" --sd "$work/user-card" \
    >"$work/emulator.out" 2>&1 &
emulator_pid=$!
for _ in $(seq 100); do
    [ -s "$link_file" ] && break
    sleep 0.1
done
[ -s "$link_file" ] && [ "$(stat -c %a "$link_file")" = 600 ]
check "the emulator names its port and tokens in a file only the user can read" $?

cat >"$work/draw-user.txt" <<'SCRIPT'
set-foreground 0 0 255
set-pixel 40 30
SCRIPT
out=$(cli_on emulator --script "$(win_path "$work/draw-user.txt")") && status=0 || status=$?
echo "$out" | tail -n 2
[ "$status" -eq 0 ]
check "a run on the emulator port draws on the user's emulator" $?
out=$(cli_on emulator read-pixel 40 30) && status=0 || status=$?
echo "$out" | tail -n 1
[ "$status" -eq 0 ] && near "$(echo "$out" | pixels)" 0 0 1
check "the next run on the emulator port reads the same module back" $?

# A client of the link held open from Linux: with the token it is answered
# with the emulator's token and greeted; a second tavrel-cli.exe is refused
# meanwhile; without the token nobody is.
python3 - "$link_file" >"$work/holder.out" 2>&1 <<'PY' &
import socket, sys, time
port, token, proof = open(sys.argv[1]).read().split()
stranger = socket.create_connection(("127.0.0.1", int(port)))
stranger.sendall(b"0" * 32 + b"\n")
stranger.settimeout(5)
print("stranger greeted" if stranger.recv(64) else "stranger hung up", flush=True)
held = socket.create_connection(("127.0.0.1", int(port)))
held.sendall(token.encode() + b"\n")
held.settimeout(5)
welcome = (proof + "\ntavrel-emulator link 1\n").encode()
answer = b""
while len(answer) < len(welcome):
    more = held.recv(len(welcome) - len(answer))
    if not more:
        break
    answer += more
print("attached" if answer == welcome else "refused", flush=True)
held.sendall(b"tavrel-link 1 baud=115200\n")
time.sleep(60)
PY
holder_pid=$!
for _ in $(seq 100); do
    grep -q "attached\|refused" "$work/holder.out" && break
    sleep 0.1
done
cat "$work/holder.out"
grep -qx "stranger hung up" "$work/holder.out" && grep -qx attached "$work/holder.out"
check "a client without the token is hung up on; one with it is greeted" $?
out=$(cli_on emulator read-pixel 40 30) && status=0 || status=$?
echo "$out" | tail -n 1
[ "$status" -ne 0 ] && echo "$out" | grep -q "The port is in use by another program."
check "a second client while one is attached is told the port is in use" $?

stop_emulator
[ ! -e "$link_file" ]
check "the emulator removes its link file when it ends" $?

# A program that took over the port a stale link file names, without the
# emulator's token: the client stops at its greeting and sends it nothing
# of the line's.
python3 - "$link_file" "$work/squatter.got" >"$work/squatter.out" 2>&1 <<'PY' &
import socket, sys
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(1)
with open(sys.argv[1], "w") as f:
    f.write("%d %s %s\n" % (s.getsockname()[1], "1" * 32, "2" * 32))
c, _ = s.accept()
c.settimeout(2)
got = c.recv(33)
c.sendall(b"tavrel-emulator link 1\n")
try:
    while True:
        more = c.recv(4096)
        if not more:
            break
        got += more
except socket.timeout:
    pass
open(sys.argv[2], "wb").write(got)
PY
holder_pid=$!
for _ in $(seq 100); do
    [ -s "$link_file" ] && break
    sleep 0.1
done
out=$(cli_on emulator set-pixel 1 1) && status=0 || status=$?
echo "$out" | tail -n 1
wait "$holder_pid" || true
holder_pid=""
rm -f "$link_file"
[ "$status" -ne 0 ] && echo "$out" | grep -q "Something other than the module emulator answered." &&
    [ "$(cat "$work/squatter.got")" = "$(printf '1%.0s' $(seq 32))" ]
check "a program on a stale port without the emulator's token gets nothing of the line" $?

# At line rate the emulator holds the writer back; Windows keeps no count of
# what it has not read, so the console reckons it from the rate and the socket
# buffers, and the picture's acknowledgement is waited for from the right moment.
python3 - "$work/band.bmp" <<'PY'
import struct, sys
w, h = 320, 60
pixels = bytes((255, 0, 0)) * w * h  # B, G, R: blue
header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(header + info + pixels)
PY
# Waits until the emulator just started names its port in the link file.
wait_link_file() {
    for _ in $(seq 300); do
        [ -s "$link_file" ] && return 0
        kill -0 "$emulator_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "wine-e2e: the emulator wrote no link file" >&2
    cat "$work/emulator.out" >&2
    exit 1
}
paced_picture() { # WHICH-EMULATOR
    local start took_ms out status
    start=$(date +%s%N)
    out=$(cli_on emulator display-image "$(win_path "$work/band.bmp")" --depth 16) && status=0 || status=$?
    took_ms=$((($(date +%s%N) - start) / 1000000))
    echo "$out" | tail -n 1
    # 38412 bytes at 115200 baud take 3.3 s on the line.
    [ "$status" -eq 0 ] && echo "$out" | grep -q "> Command Acknowledged" && [ "$took_ms" -ge 3000 ]
    check "at line rate $1 paces a picture of 38 KB and acknowledges it (${took_ms} ms)" $?
}
"$linux_bin/tavrel-emulator" --headless --local-tcp "$link_file" --sd "$work/user-card" \
    --line-rate >"$work/emulator.out" 2>&1 &
emulator_pid=$!
wait_link_file
paced_picture "the Linux emulator"
stop_emulator
rm -f "$link_file"

if [ -x "$windows_bin/tavrel-emulator.exe" ]; then
    . "$(dirname "$0")/wine-e2e-windows.sh"
else
    echo "wine-e2e: no tavrel-emulator.exe (built without Qt for Windows): its tests are left out"
fi
echo "$passed" >"$windows_bin/../wine-e2e.count"
echo "wine-e2e: $passed passed, 0 failed"
