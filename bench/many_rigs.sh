#!/usr/bin/env bash
# Many rigs side by side on one machine: N tavrel-cli runs at once, each on a
# fresh emulated module of its own (--port emulator:new), each running the
# same 20-command script, against one such run alone. Afterwards no emulator
# of these runs is left running and no private folder of theirs is left.
#
#   bench/many_rigs.sh BUILD_BIN_DIR [N]      (N: 16 by default)
set -euo pipefail
bin=${1:?usage: many_rigs.sh BUILD_BIN_DIR [N]}
n=${2:-16}
cli="$bin/tavrel-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/run" # the runs' private folders, counted below
mkdir -m 700 "$XDG_RUNTIME_DIR"

cat > "$work/rig.txt" <<'SCRIPT'
set-background 0 0 64
clear-screen
set-foreground 255 255 255
set-pixel 5 5
expect-pixel 5 5 255 255 255 --tolerance 8
draw-line 0 0 319 239
draw-circle 160 120 50
draw-rectangle 10 10 100 60
print-text 0 0 "rig"
read-pixel 5 5
device-info
adc 0
expect-adc 0 0 1023
dac 1 128
set-pin 16 out high
get-pins
sd-open-write RIG.TXT
sd-write "abc"
sd-close
expect-file rig.txt 3
SCRIPT

run() { "$cli" --port emulator:new --script "$work/rig.txt" > "$work/out.$1" 2>&1; }
now() { date +%s.%N; }

start=$(now)
run one
one=$(echo "$(now) - $start" | bc)

start=$(now)
pids=()
for i in $(seq 1 "$n"); do run "$i" & pids+=($!); done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=$((failed + 1)); done
all=$(echo "$(now) - $start" | bc)

sleep 1 # an ended run's emulator is gone by now
left=$(pgrep -f -- "--local $XDG_RUNTIME_DIR" | wc -l || true)
folders=$(find "$XDG_RUNTIME_DIR" -mindepth 1 -maxdepth 2 -name 'tavrel-new-*' | wc -l)
printf 'one run: %.2f s\n%d runs side by side: %.2f s (%.2fx one run), %d failed\n' \
    "$one" "$n" "$all" "$(echo "$all / $one" | bc -l)" "$failed"
printf 'left behind: %d emulators, %d private folders\n' "$left" "$folders"
