#!/usr/bin/env bash
# Idle CPU of the Windows programs under Wine, in % of one core over 10 s:
# the console's window, active and idle (on a private Xvfb with openbox), and
# tavrel-emulator.exe serving a COM port that nobody writes to. Each program's
# own process is counted, and the wineserver and the X server beside it (what
# a repaint loop costs them). A benchmark, not a test: it prints the figures.
#   bash bench/idle_cpu_wine.sh [WINDOWS_BIN] [CONSOLE_ARGS...]
#   (default build-windows/bin; CONSOLE_ARGS such as "-style fusion" to compare)
set -euo pipefail
bin=$(cd "${1:-build-windows/bin}" && pwd)
shift || true
seconds=10
settle=20 # a fresh prefix is still busy for a while after its first window
work=$(mktemp -d "${TMPDIR:-/tmp}/tavrel-idle.XXXXXX")
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wineserver -k >/dev/null 2>&1 || true
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
pids+=("$xvfb")
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1
wineboot -i >/dev/null 2>&1 </dev/null

# CPU ticks (user + system) of the processes whose command line holds $1.
ticks_of() {
    local total=0 pid
    for pid in $(pgrep -f "$1" || true); do
        [ -r "/proc/$pid/stat" ] || continue
        total=$((total + $(awk '{ print $14 + $15 }' "/proc/$pid/stat")))
    done
    echo "$total"
}
ticks_pid() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Prints "NAME: P % (wineserver W %, X server X %)" over $seconds s.
measure() {
    local name=$1 pattern=$2 hz a0 w0 x0 a1 w1 x1
    hz=$(getconf CLK_TCK)
    a0=$(ticks_of "$pattern") w0=$(ticks_of wineserver) x0=$(ticks_pid "$xvfb")
    sleep "$seconds"
    a1=$(ticks_of "$pattern") w1=$(ticks_of wineserver) x1=$(ticks_pid "$xvfb")
    awk -v n="$name" -v a=$((a1 - a0)) -v w=$((w1 - w0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$seconds" \
        'BEGIN { printf "%s: %.1f %% (wineserver %.1f %%, X server %.1f %%)\n", n, 100*a/hz/s, 100*w/hz/s, 100*x/hz/s }'
}

# The console, its window active, nothing happening.
wine "$bin/tavrel-interface.exe" "$@" </dev/null >"$work/console.out" 2>&1 &
pids+=($!)
sleep "$settle"
# awk reads to the end: leaving early would end xwininfo by SIGPIPE, which
# pipefail takes as a failure.
window=$(xwininfo -root -tree | awk '/"Corvane System Module Serial Control Test Interface"/ && !w { w = $1 } END { print w }')
[ -n "$window" ] && xdotool windowactivate "$window" 2>/dev/null || true
sleep 1
measure "the console, active and idle${*:+ ($*)}" 'tavrel-interface\.exe'
wine taskkill /F /IM tavrel-interface.exe >/dev/null 2>&1 </dev/null || true
sleep 1

# The emulator on COM7, one end of a pair of terminals whose other end is quiet.
socat pty,link="$work/com7-end",raw,echo=0 pty,link="$work/other-end",raw,echo=0 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -e "$work/com7-end" ] && break; sleep 0.1; done
ln -sfn "$work/com7-end" "$WINEPREFIX/dosdevices/com7"
mkdir -p "$work/card"
wine "$bin/tavrel-emulator.exe" --com COM7 --headless --sd "$(winepath -w "$work/card" 2>/dev/null)" \
    </dev/null >"$work/emulator.out" 2>&1 &
pids+=($!)
for _ in $(seq 300); do grep -q COM7 "$work/emulator.out" && break; sleep 0.1; done
grep -q COM7 "$work/emulator.out" || { echo "the emulator did not start on COM7:" >&2; cat "$work/emulator.out" >&2; exit 1; }
sleep "$settle"
measure "the emulator serving COM7, idle" 'tavrel-emulator\.exe'
