#!/usr/bin/env bash
# Puts Qt for Windows (Qt 6.4.2, static, MinGW-w64) where the `windows` preset
# finds it: build-deps/qt6.4.2-mingw-w64-static. It is unpacked from the kit's
# archive, looked for in $TAVREL_QT_MINGW_ARCHIVE, then in shared/toolchains/
# beside the clone. Nothing is downloaded. Without the archive it says how to
# build the kit and ends with status 2: the Windows build then leaves out the
# windows. Safe to run again: an unpacked kit is kept while the archive is not newer.
set -euo pipefail
cd "$(dirname "$0")/.."
name=qt6.4.2-mingw-w64-static
kit=build-deps/$name

archive=""
for candidate in "${TAVREL_QT_MINGW_ARCHIVE:-}" "../shared/toolchains/$name.tar.xz"; do
    if [ -n "$candidate" ] && [ -f "$candidate" ]; then
        archive=$candidate
        break
    fi
done

if [ -f "$kit/lib/cmake/Qt6/Qt6Config.cmake" ] && { [ -z "$archive" ] || [ ! "$archive" -nt "$kit" ]; }; then
    exit 0
fi
if [ -z "$archive" ]; then
    cat >&2 <<MSG
Qt for Windows is not here, so the Windows build leaves out the console window
and the emulator. To get it, either
  - put $name.tar.xz in ../shared/toolchains/ (or name it in
    TAVREL_QT_MINGW_ARCHIVE) and run this script again, or
  - build it from sources (about 1.5 hours on 2 cores), then run this again:
      bash scripts/build-qt-mingw.sh \$PWD/$kit QTSERIALPORT_SOURCE_DIR
    (Debian's qt6-base source package and the v6.4.2 tag of Qt's qtserialport).
MSG
    exit 2
fi
echo "Unpacking Qt for Windows from $archive"
rm -rf "$kit" "$kit.part"
mkdir -p "$kit.part"
tar -xJf "$archive" -C "$kit.part"
mv "$kit.part/$name" "$kit"
rmdir "$kit.part"
touch "$kit"
