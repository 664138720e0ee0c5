#!/usr/bin/env bash
# Builds the packages into dist/:
#   tavrel_VERSION_amd64.deb        (Linux Release build, build/)
#   tavrel-VERSION-win64.zip        (Windows cross build, build-windows/, when
#   tavrel-VERSION-win64-setup.exe   MinGW-w64 and makensis are installed)
# The Windows packages hold all three programs: Qt for Windows is unpacked from
# its archive when it is at hand (scripts/windows-kit.sh); without it the
# Windows packages are refused, not made without the window and the emulator.
#   bash scripts/package.sh [deb|windows]     (default: both)
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}
case $what in all | deb | windows) ;; *) echo "usage: package.sh [deb|windows]" >&2; exit 1 ;; esac
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p dist

if [ "$what" != windows ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$jobs" --target tavrel_install_files
    rm -rf build/packages
    (cd build && cpack -G DEB)
    cp build/packages/tavrel_*_amd64.deb dist/
    ls -l dist/tavrel_*_amd64.deb
fi

if [ "$what" != deb ]; then
    if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v makensis >/dev/null; then
        echo "No MinGW-w64 or makensis here: the Windows packages are not made." >&2
        [ "$what" = windows ] && exit 1
        exit 0
    fi
    kit_status=0
    bash scripts/windows-kit.sh || kit_status=$?
    if [ "$kit_status" -ne 0 ]; then
        echo "No Qt for Windows here (see above): the Windows packages are not made, as they" >&2
        echo "would hold tavrel-cli.exe alone, without the console window and the emulator." >&2
        exit 1
    fi
    cmake --preset windows >/dev/null
    cmake --build --preset windows -j "$jobs" --target tavrel_install_files
    for program in tavrel-interface.exe tavrel-emulator.exe tavrel-cli.exe; do
        if [ ! -f "build-windows/bin/$program" ]; then
            echo "The Windows build made no $program (is build-windows/ configured without" >&2
            echo "Qt for Windows? remove it and run again): the Windows packages are not made." >&2
            exit 1
        fi
    done
    rm -rf build-windows/packages
    (cd build-windows && cpack -G "ZIP;NSIS")
    cp build-windows/packages/tavrel-*-win64.zip build-windows/packages/tavrel-*-win64-setup.exe dist/
    ls -l dist/tavrel-*-win64.zip dist/tavrel-*-win64-setup.exe
fi
