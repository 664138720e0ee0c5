#!/usr/bin/env bash
# Checks the Debian package as a user meets it: lintian finds no errors; apt
# installs it; the installed programs answer --version (the window without a
# display), tavrel-cli clears the screen of a fresh emulated module using only
# the installed files, and the desktop entry validates; then apt purges it and
# nothing it installed is left. Needs root (or sudo) and a machine without
# the package installed.
#   bash scripts/check-deb.sh dist/tavrel_VERSION_amd64.deb
set -euo pipefail
deb=$(realpath "${1:?usage: check-deb.sh PACKAGE.deb}")
version=$(dpkg-deb -f "$deb" Version)
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

fail() {
    echo "check-deb: $*" >&2
    exit 1
}

if dpkg-query -W -f='${Status}' tavrel 2>/dev/null | grep -q installed; then
    fail "the package tavrel is installed already; remove it first (apt-get purge tavrel)"
fi

echo "-- lintian"
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

work=$(mktemp -d)
installed=0
cleanup() {
    [ "$installed" -eq 1 ] && "${sudo[@]}" apt-get purge -y -q tavrel >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

echo "-- apt-get install $deb"
"${sudo[@]}" apt-get install -y -q --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get could not install the package"; }
installed=1
dpkg-query -L tavrel >"$work/files"

for program in tavrel-cli tavrel-emulator tavrel-interface; do
    # No display, no Qt platform chosen: --version needs neither.
    seen=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "/usr/bin/$program" --version) ||
        fail "/usr/bin/$program --version failed"
    [ "$seen" = "$program $version" ] || fail "/usr/bin/$program --version printed '$seen'"
done
echo "-- the installed programs print their version $version"

# A fresh module started by the installed tavrel-cli from the installed
# tavrel-emulator, in a home and runtime folder of this check's own.
mkdir -m 700 "$work/home" "$work/run"
out=$(cd "$work" && env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
    /usr/bin/tavrel-cli --port emulator:new clear-screen) || fail "tavrel-cli clear-screen failed: $out"
grep -q "> Command Acknowledged" <<<"$out" || fail "clear-screen was not acknowledged: $out"
echo "-- /usr/bin/tavrel-cli --port emulator:new clear-screen: acknowledged"

# The Python package from the system's Python alone, then the rig of
# docs/PYTHON.md (pytest finds the installed plugin by itself).
seen=$(cd "$work" && env -u PYTHONPATH -u TAVREL_EMULATOR_DIR /usr/bin/python3 -c \
    'import tavrel; print(tavrel.__file__, tavrel.__version__)') || fail "the system Python cannot import tavrel"
[ "$seen" = "/usr/lib/python3/dist-packages/tavrel/__init__.py $version" ] ||
    fail "import tavrel found '$seen'"
echo "-- /usr/bin/python3: import tavrel: $seen"
rig=$(realpath "$(dirname "$0")/../tests/python/rig")
(cd "$work" && env -u DISPLAY -u PYTHONPATH -u TAVREL_EMULATOR_DIR HOME="$work/home" \
    XDG_RUNTIME_DIR="$work/run" /usr/bin/python3 -m pytest -q -p no:cacheprovider "$rig") ||
    fail "the pytest rig failed against the installed package"
echo "-- the pytest rig passed against emulator:new with the installed package"

desktop-file-validate /usr/share/applications/tavrel-interface.desktop ||
    fail "the installed desktop entry does not validate"
for f in /usr/share/man/man1/tavrel-{interface,cli,emulator}.1.gz \
    /usr/share/icons/hicolor/{16x16,48x48,256x256}/apps/tavrel-interface.png \
    /usr/share/icons/hicolor/scalable/apps/tavrel-interface.svg \
    /usr/share/bash-completion/completions/tavrel-cli /usr/share/doc/tavrel/copyright \
    /usr/share/doc/tavrel/docs/PYTHON.md \
    /usr/lib/python3/dist-packages/tavrel-"$version".dist-info/entry_points.txt; do
    grep -qx "$f" "$work/files" || fail "the package does not install $f"
done
echo "-- desktop entry valid; man pages, icons, completion and copyright installed"

echo "-- apt-get purge tavrel"
"${sudo[@]}" apt-get purge -y -q tavrel >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get could not remove the package"; }
installed=0
left=()
while IFS= read -r path; do
    # Shared folders (/usr/bin) stay: they belong to other packages.
    [ -e "$path" ] || [ -L "$path" ] || continue
    dpkg-query -S "$path" >/dev/null 2>&1 && continue
    left+=("$path")
done <"$work/files"
[ ${#left[@]} -eq 0 ] || fail "left behind after purge: ${left[*]}"
echo "-- removed: none of its $(wc -l <"$work/files") paths is left"
