#!/usr/bin/env bash
# Builds the console (Release) and starts it on the module emulator.
# Extra arguments go to tavrel-interface (for example --port /dev/ttyUSB0).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tavrel-interface tavrel-emulator tavrel-cli
exec build/bin/tavrel-interface "$@"
