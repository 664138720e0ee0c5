#!/usr/bin/env bash
# Builds everything and runs every test: the Release build, the built console
# driven by real X input under Xvfb, then the same
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, then a
# bounded fuzzing run of the module's parser, then the Windows build of the
# three programs with their tests under Wine (the window and the emulator only
# where Qt for Windows is at hand: scripts/windows-kit.sh). The Debian package
# (after the Release stage) and the Windows packages (after the Windows
# stage) are built into dist/ and checked as a user installs them. Each
# stage's time is shown at its end. Non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
# ccache keys on paths inside the tree, so another clone (CI's, a second
# checkout) reuses what this one compiled.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
jobs=$(nproc 2>/dev/null || echo 2)
# The version the packages carry, from the top project().
version=$(sed -n 's/^project(Tavrel_Interface VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
summary=$(mktemp)
wine_prefix=""
display_file=""
xvfb_pid=""
wm_pid=""
cleanup() {
    rm -f "$summary"
    for pid in "$wm_pid" "$xvfb_pid"; do
        if [ -n "$pid" ]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    [ -n "$display_file" ] && rm -f "$display_file"
    if [ -n "$wine_prefix" ]; then
        WINEPREFIX="$wine_prefix" wineserver -k >/dev/null 2>&1 || true
        rm -rf "$wine_prefix"
    fi
}
trap cleanup EXIT

# Runs ctest and keeps its count of tests for the closing line.
run_ctest() {
    ctest "$@" | tee -a "$summary"
}

# Names a stage; the one before is closed with the time it took.
stage_name=""
stage_start=$(date +%s)
times=""
stage() {
    local now
    now=$(date +%s)
    if [ -n "$stage_name" ]; then
        times+="  $stage_name: $((now - stage_start)) s"$'\n'
        echo "-- $stage_name took $((now - stage_start)) s"
    fi
    stage_name=$1
    stage_start=$now
    [ -n "$1" ] && echo "== $1"
    return 0
}

# A virtual X display with a window manager, for the windows under Wine.
start_display() {
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$display_file" ] && break
        sleep 0.1
    done
    [ -s "$display_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(cat "$display_file")"
    openbox >/dev/null 2>&1 &
    wm_pid=$!
}

stage "Format check"
bash scripts/check-format.sh

stage "Release build and tests"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
run_ctest --preset release -j "$jobs" --timeout 300 -LE realinput

stage "The console under real input (Xvfb, openbox, accessibility bus, xdotool)"
# Each case starts its own X server and session bus; the stage as a whole is
# bounded too.
timeout 900 ctest --preset release -j "$jobs" --timeout 120 -L realinput | tee -a "$summary"

stage "The Debian package: built, lintian, installed, used, purged"
bash scripts/package.sh deb
bash scripts/check-deb.sh "dist/tavrel_${version}_amd64.deb"

stage "AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
run_ctest --preset asan -j "$jobs" --timeout 600

if [ -x fuzz/run.sh ] || [ -f fuzz/run.sh ]; then
    stage "Fuzzing the module's parser (bounded)"
    bash fuzz/run.sh
fi
stage "Windows build (MinGW-w64) and its tests under Wine"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
if [ ! -x build-windows/bin/tavrel-interface.exe ]; then
    echo "No Qt for Windows here: the Windows window and emulator are left out (scripts/windows-kit.sh says how to get it)."
fi
# A throwaway prefix, no debug chatter, no installer prompts, and one
# wineserver kept up for the whole run (each program would otherwise start and
# end its own). Its services are started once here with their output
# discarded: they outlive the program that started them and would hold
# ctest's output pipes open.
wine_prefix=$(mktemp -d "${TMPDIR:-/tmp}/tavrel-wine.XXXXXX")
export WINEPREFIX="$wine_prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The display first: the desktop process the windows need is then started
# here too, with the services.
start_display
wineserver -p >/dev/null 2>&1
wineboot -i >/dev/null 2>&1 </dev/null
run_ctest --preset windows -j "$jobs" --timeout 300
bash scripts/wine-e2e.sh build/bin build-windows/bin
wineserver -k >/dev/null 2>&1 || true
rm -rf "$wine_prefix"
wine_prefix=""

stage "The Windows zip and installer: installed silently under Wine, used, uninstalled"
bash scripts/package.sh windows
bash scripts/check-windows-installer.sh "dist/tavrel-$version-win64-setup.exe" "dist/tavrel-$version-win64.zip"

total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$summary" |
        awk '{ n += $1 } END { print n + 0 }')
windows_e2e=$(cat build-windows/wine-e2e.count 2>/dev/null || echo 0)
total=$((total + windows_e2e))
stage ""
echo "Time by stage:"
printf '%s' "$times"
echo "All tests passed."
echo "$total passed, 0 failed"
