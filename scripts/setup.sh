#!/usr/bin/env bash
# Installs the Debian packages the console, its tests and its tools need,
# skipping what is already there. Safe to run again.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-serialport-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev clang-format-14 ccache
    xvfb xauth fonts-dejavu-core
    openbox xdotool x11-utils dbus-daemon at-spi2-core python3 python3-pyatspi
    g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 googletest
    dpkg-dev file lintian desktop-file-utils nsis unzip imagemagick
    socat xz-utils
    zlib1g-dev libz-mingw-w64-dev pybind11-dev python3-dev python3-pytest
    ser2net python3-serial
)

# Qt for Windows, for the Windows build of the window and the emulator: unpacked
# from the kit's archive when it is at hand (status 2 when not: that build then
# leaves the windows out, and says how to get the kit).
bash "$(dirname "$0")/windows-kit.sh" || [ $? -eq 2 ]

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "These packages are missing and this user cannot install them: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
