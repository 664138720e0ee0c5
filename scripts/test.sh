#!/usr/bin/env bash
# Builds everything and runs every test: the Release build, then the same
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, then a
# bounded fuzzing run of the module's parser. Non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc 2>/dev/null || echo 2)
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

# Runs ctest and keeps its count of tests for the closing line.
run_ctest() {
    ctest "$@" | tee -a "$summary"
}

echo "== Format check"
bash scripts/check-format.sh

echo "== Release build and tests"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
run_ctest --preset release -j "$jobs" --timeout 300

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
run_ctest --preset asan -j "$jobs" --timeout 600

if [ -x fuzz/run.sh ] || [ -f fuzz/run.sh ]; then
    echo "== Fuzzing the module's parser (bounded)"
    bash fuzz/run.sh
fi
total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$summary" |
        awk '{ n += $1 } END { print n + 0 }')
echo "All tests passed."
echo "$total passed, 0 failed"
