#!/usr/bin/env bash
# Checks the Windows installer under Wine, as a user without administrator
# rights meets it: a silent install (/S) into a new prefix puts every file of
# the zip into %LOCALAPPDATA%\Programs\Tavrel_Interface with its Start-menu
# entries and an uninstall entry with its icon and size; the installed
# tavrel-cli.exe prints its version and, on the "emulator" port, starts the
# user's lasting emulator, which goes on running; the silent uninstaller then
# ends that emulator and removes every file the installer added and the
# emulator's runtime files: nothing is left but the emulator's card.
#   bash scripts/check-windows-installer.sh dist/tavrel-VERSION-win64-setup.exe dist/tavrel-VERSION-win64.zip
set -euo pipefail
setup=$(realpath "${1:?usage: check-windows-installer.sh SETUP.exe ZIP}")
zip=$(realpath "${2:?usage: check-windows-installer.sh SETUP.exe ZIP}")
version=$(basename "$setup" | sed -E 's/^tavrel-(.*)-win64-setup\.exe$/\1/')

fail() {
    echo "check-windows-installer: $*" >&2
    exit 1
}

# A prefix of this check's own, whose wineserver ends with its last program,
# so `wineserver -w` waits for the uninstaller (it runs from a copy of itself).
work=$(mktemp -d "${TMPDIR:-/tmp}/tavrel-setup.XXXXXX")
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
wineboot -i >/dev/null 2>&1 </dev/null
wineserver -w

snapshot() { (cd "$WINEPREFIX/drive_c" && find . -type f | grep -v -E '^\./windows/' | sort); }
snapshot >"$work/before"

wine "$setup" /S >/dev/null 2>&1 </dev/null || fail "the installer failed"
wineserver -w
snapshot >"$work/after"
comm -13 "$work/before" "$work/after" >"$work/added"
home=$(cd "$WINEPREFIX/drive_c/users" && ls -d */ | grep -v -x 'Public/' | head -n 1)
instdir="./users/${home}AppData/Local/Programs/Tavrel_Interface"

# Every file of the zip is installed, in the per-user folder.
unzip -Z1 "$zip" | grep -v '/$' | sed -E 's|^[^/]+/||' | sort >"$work/zip-files"
while IFS= read -r f; do
    grep -qxF "$instdir/$f" "$work/added" || fail "not installed: $f"
done <"$work/zip-files"
grep -qxF "$instdir/Uninstall.exe" "$work/added" || fail "no uninstaller installed"
grep -q 'Start Menu/Programs/Tavrel_Interface/Uninstall.lnk$' "$work/added" ||
    fail "no Start-menu entries"
for entry in "tavrel-interface.exe:Tavrel_Interface.lnk" "tavrel-emulator.exe:Tavrel emulator.lnk"; do
    if grep -qxF "${entry%%:*}" "$work/zip-files"; then
        grep -qF "Start Menu/Programs/Tavrel_Interface/${entry#*:}" "$work/added" ||
            fail "no Start-menu entry for ${entry%%:*}"
    fi
done
echo "-- installed $(wc -l <"$work/added") files for the user, without administrator rights"

seen=$(wine "$WINEPREFIX/drive_c/$instdir/tavrel-cli.exe" --version </dev/null | tr -d '\r')
[ "$seen" = "tavrel-cli $version" ] || fail "the installed tavrel-cli.exe --version printed '$seen'"
echo "-- the installed tavrel-cli.exe prints '$seen'"

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrel_Interface'
entry=$(wine reg query "$key" </dev/null 2>/dev/null | tr -d '\r')
for value in DisplayIcon EstimatedSize DisplayVersion; do
    grep -q "$value" <<<"$entry" || fail "the uninstall entry has no $value: $entry"
done
grep -q 'DisplayIcon.*tavrel-interface.exe' <<<"$entry" || fail "the uninstall entry's icon is not the console's"
echo "-- the uninstall entry has the console's icon and the installation's size"

# The lasting emulator, started headless by a run on the "emulator" port,
# outlives the run (for up to 10 minutes without a client).
appdata="$WINEPREFIX/drive_c/users/${home}AppData/Local"
with_emulator=0
if grep -qxF tavrel-emulator.exe "$work/zip-files"; then
    with_emulator=1
    wine "$WINEPREFIX/drive_c/$instdir/tavrel-cli.exe" --port emulator clear-screen </dev/null >"$work/cli.out" 2>&1 ||
        fail "tavrel-cli.exe --port emulator clear-screen failed: $(cat "$work/cli.out")"
    [ -f "$appdata/Tavrel/emulator" ] || fail "no lasting emulator runs after the run on the emulator port"
    echo "-- the installed tavrel-cli.exe started the lasting emulator, which goes on running"
fi

wine "$WINEPREFIX/drive_c/$instdir/Uninstall.exe" /S >/dev/null 2>&1 </dev/null || fail "the uninstaller failed"
# The uninstaller runs from a copy of itself; every Windows program ends
# with it, the emulator too, or the check fails instead of waiting for it.
timeout 60 wineserver -w || fail "a program still runs a minute after the uninstaller (the emulator?)"
snapshot >"$work/final"
# (The uninstaller's copy of itself in the temporary folder goes at the next
# start of Windows, which Wine never has.)
left=$(comm -13 "$work/before" "$work/final" |
       grep -v -e "^\./users/${home}AppData/Local/Tavrel/card/" -e "/Temp/~nsu[^/]*\.tmp/Un\.exe$" || true)
[ -z "$left" ] || fail "left behind by the uninstaller: $left"
[ ! -d "$WINEPREFIX/drive_c/$instdir" ] || fail "the installation folder is left behind"
[ "$with_emulator" = 0 ] || [ -d "$appdata/Tavrel/card" ] || fail "the emulator's card was removed"
echo "-- the uninstaller ended the emulator and removed every installed file and its runtime files; the card stays"
