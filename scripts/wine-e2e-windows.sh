# Sourced by wine-e2e.sh when the Windows build has its windows: the emulator
# and the console window built for Windows, under Wine. Uses wine-e2e.sh's
# helpers (cli_on, check, near, pixels, win_path, paced_picture, stop_emulator).
windows_emulator="$windows_bin/tavrel-emulator.exe"

# How many of this build's tavrel-emulator.exe run, by the command line Wine
# shows for them; they are ended in this prefix only (a private one: nothing
# else of the user's runs in it).
windows_emulator_name=$(winepath -w "$windows_emulator" 2>/dev/null)
windows_emulators() {
    ps -eo args | PROGRAM="$windows_emulator_name " awk 'index($0, ENVIRON["PROGRAM"]) == 1' | wc -l
}
end_windows_emulators() {
    wine taskkill /f /im tavrel-emulator.exe >/dev/null 2>&1 </dev/null || true
    for _ in $(seq 100); do
        [ "$(windows_emulators)" -eq 0 ] && return 0
        sleep 0.1
    done
}

# tavrel-cli.exe finds no emulator on the "emulator" port: it starts
# tavrel-emulator.exe from its own folder, whose card is the user's own. Its
# output is read through a pipe, as a rig reads it: the emulator it leaves
# running holds none of the run's handles, so the pipe ends when the run does
# (at most 60 s here; then the emulator is ended so the reader ends too).
# Standard error goes to a file: Wine hands every process it starts the Unix
# standard error of its starter, whatever the Windows handles say.
rm -f "$link_file"
rm -rf "$link_folder/card"
{
    timeout 120 wine "$windows_bin/tavrel-cli.exe" --port emulator \
        --script "$(win_path "$work/draw-user.txt")" </dev/null 2>"$work/cli.err"
    echo "exit=$?"
} | cat >"$work/cli.out" &
reader_pid=$!
pipe_ended=1
for _ in $(seq 600); do
    if ! kill -0 "$reader_pid" 2>/dev/null; then
        pipe_ended=0
        break
    fi
    sleep 0.1
done
[ "$pipe_ended" -eq 0 ] || end_windows_emulators
wait "$reader_pid" 2>/dev/null || true
status=$(sed -n 's/^exit=//p' "$work/cli.out" | tr -d '\r')
tr -d '\r' <"$work/cli.out" | tail -n 3
[ "$pipe_ended" -eq 0 ]
check "a first run's output read through a pipe ends with the run, though it started tavrel-emulator.exe" $?
[ "$status" = 0 ] && [ -s "$link_file" ] && [ "$(windows_emulators)" -eq 1 ] &&
    [ -d "$link_folder/card" ]
check "tavrel-cli.exe on the emulator port starts tavrel-emulator.exe, on the user's card" $?
out=$(cli_on emulator read-pixel 40 30) && status=0 || status=$?
echo "$out" | tail -n 1
[ "$status" -eq 0 ] && near "$(echo "$out" | pixels)" 0 0 1 && [ "$(windows_emulators)" -eq 1 ]
check "the next run of tavrel-cli.exe reads the same module back from that emulator" $?
# Its inputs through the control desk beside the link (a file and port of its
# own, with tokens), then its end: the link files go, and so does the process.
out=$(cli_on emulator emulator-set adc 1 321) && status=0 || status=$?
out2=$(cli_on emulator adc 1) && status2=0 || status2=$?
echo "$out2" | head -n 1
[ "$status" -eq 0 ] && [ "$status2" -eq 0 ] &&
    echo "$out2" | grep -qx '\[message\] Current value for ADC channel #1 is 321'
check "tavrel-cli.exe emulator-set adc moves what adc reads" $?
out=$(cli_on emulator emulator-stop) && status=0 || status=$?
echo "$out" | tail -n 1
for _ in $(seq 50); do
    [ "$(windows_emulators)" -eq 0 ] && break
    sleep 0.1
done
[ "$status" -eq 0 ] && [ ! -e "$link_file" ] && [ ! -e "$link_file.control" ] &&
    [ "$(windows_emulators)" -eq 0 ]
check "tavrel-cli.exe emulator-stop ends the emulator and removes its link files" $?
out=$(cli_on emulator emulator-stop) && status=0 || status=$?
[ "$status" -eq 0 ] && echo "$out" | grep -q "> No module emulator was running" &&
    [ "$(windows_emulators)" -eq 0 ]
check "emulator-stop with no emulator running exits 0, says so and starts none" $?
# A module of one run (emulator:new) is asked to end through its desk when the
# run ends, so its own card and link folders go with it.
temp_dir=$(winepath -u "$(wine cmd /c echo %TEMP% </dev/null 2>/dev/null | tr -d '\r')")
run_leftovers() { find "$temp_dir" -maxdepth 1 \( -name 'tavrel-sd-*' -o -name 'tavrel-new-*' \) | wc -l; }
leftovers_before=$(run_leftovers)
out=$(cli_on emulator:new clear-screen) && status=0 || status=$?
[ "$status" -eq 0 ] && [ "$(run_leftovers)" -eq "$leftovers_before" ] &&
    [ "$(windows_emulators)" -eq 0 ]
check "tavrel-cli.exe on emulator:new leaves no card or link folder of its module behind" $?
end_windows_emulators
# An emulator ended by force leaves its link file: gone first, so the wait
# below is for the next emulator's own.
rm -f "$link_file"

# tavrel-emulator.exe at line rate paces a picture as the Linux one does.
wine "$windows_emulator" --headless --local-tcp "$local_appdata\\Tavrel\\emulator" \
    --sd "$(win_path "$work/user-card")" --line-rate </dev/null >"$work/emulator.out" 2>&1 &
emulator_pid=$!
wait_link_file
paced_picture "tavrel-emulator.exe"
stop_emulator
rm -f "$link_file"

# tavrel-emulator.exe on COM6, one end of a linked pair of terminals; the
# Linux tavrel-cli on the other end.
com6="$WINEPREFIX/dosdevices/com6"
socat pty,link="$work/com6-end",raw,echo=0 pty,link="$work/linux-end",raw,echo=0 \
    2>"$work/socat.out" &
socat_pid=$!
for _ in $(seq 100); do
    [ -e "$work/com6-end" ] && [ -e "$work/linux-end" ] && break
    sleep 0.1
done
ln -sfn "$work/com6-end" "$com6"
mkdir -p "$work/com-card"
wine "$windows_emulator" --com COM6 --headless --sd "$(win_path "$work/com-card")" \
    </dev/null >"$work/emulator.out" 2>&1 &
emulator_pid=$!
for _ in $(seq 300); do
    grep -q . "$work/emulator.out" && break
    kill -0 "$emulator_pid" 2>/dev/null || break
    sleep 0.1
done
cat "$work/emulator.out"
[ "$(head -n 1 "$work/emulator.out" | tr -d '\r')" = COM6 ]
check "tavrel-emulator.exe serves COM6 and names it on its first line" $?

linux_cli() { timeout 120 "$linux_bin/tavrel-cli" --port "$work/linux-end" "$@" </dev/null 2>&1; }
out=$(linux_cli --script "$work/draw.txt") && status=0 || status=$?
colours=$(echo "$out" | pixels)
echo "$colours"
[ "$status" -eq 0 ] && near "$(echo "$colours" | sed -n 1p)" 1 0 0 &&
    near "$(echo "$colours" | sed -n 2p)" 0 0 0
check "a line drawn through COM6 reads back red where it was drawn" $?
rm -f "$work/back/DATA.BIN"
out=$(linux_cli sd-send "$work/pc/DATA.BIN") && status=0 || status=$?
[ "$status" -eq 0 ] && cmp -s "$work/pc/DATA.BIN" "$work/com-card/DATA.BIN"
check "Send File of 100 KB through COM6 arrives on the card byte for byte" $?
out=$(linux_cli sd-get "$work/back/DATA.BIN") && status=0 || status=$?
[ "$status" -eq 0 ] && cmp -s "$work/pc/DATA.BIN" "$work/back/DATA.BIN"
check "Get File of 100 KB through COM6 comes back byte for byte" $?
stop_emulator
rm -f "$com6"

# The console's window on the X display: it maps with its title, and what it
# shows is not blank. TAVREL_WINDOW_SHOT keeps the picture.
: "${DISPLAY:?the window needs an X display (DISPLAY)}"
title="Corvane System Module Serial Control Test Interface"
wine "$windows_bin/tavrel-interface.exe" </dev/null >"$work/window.out" 2>&1 &
window_pid=$!
window=""
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$window_pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$window" ]
check "tavrel-interface.exe maps its window, titled \"$title\"" $?
sleep 1 # the first paint after mapping
import -window "$window" "$work/window.png"
[ -n "${TAVREL_WINDOW_SHOT:-}" ] && cp "$work/window.png" "$TAVREL_WINDOW_SHOT"
size=$(identify -format '%w %h' "$work/window.png")
colours=$(convert "$work/window.png" -format '%k' info:)
echo "window $size, $colours colours"
read -r width height <<<"$size"
[ "$width" -ge 300 ] && [ "$height" -ge 200 ] && [ "$colours" -ge 16 ]
check "the window's picture is not blank (${size// /x}, $colours colours)" $?
stop_emulator
