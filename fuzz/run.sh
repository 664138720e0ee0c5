#!/bin/sh
# Builds the fuzz preset and runs the module's parser fuzzer for a bounded
# time, then the bitmap reader's for half of it.
# Usage: fuzz/run.sh [seconds]   (default 60)
set -eu
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_module_parser fuzz_bmp_decode -j2

bmp_corpus="$root/build-fuzz/corpus/bmp_decode"
mkdir -p "$bmp_corpus"
cp -n "$root"/fuzz/bmp-seeds/* "$bmp_corpus"/ 2>/dev/null || true
"$root/build-fuzz/bin/fuzz_bmp_decode" "$bmp_corpus" \
    -max_total_time="$((seconds / 2))" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1

corpus="$root/build-fuzz/corpus/module_parser"
mkdir -p "$corpus"
cp -n "$root"/fuzz/seeds/* "$corpus"/ 2>/dev/null || true
# The fuzzer writes card files into a scratch folder (in /dev/shm where there is one).
exec "$root/build-fuzz/bin/fuzz_module_parser" "$corpus" \
    -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
