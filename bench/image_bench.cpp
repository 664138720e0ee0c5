// Fitting and conversion of a camera-sized picture to what the module receives.
#include "image/Bmp.h"
#include "image/Fitting.h"
#include "image/PixelFormat.h"

#include <benchmark/benchmark.h>

namespace tavrel::bench {
namespace {

// The picture is built on the first call and then shared by reference, so the benchmarks here all
// work on the same pixels.
const RgbImage& photograph()
{
    static const RgbImage picture = [] {
        RgbImage img(4000, 3000);
        for (int y = 0; y < img.height(); ++y) {
            std::uint8_t* p = img.row(y);
            for (int x = 0; x < img.width(); ++x, p += 3) {
                // The cast keeps the low byte, so values wrap: x = 40, y = 0 gives 280, stored as
                // 24.
                p[0] = static_cast<std::uint8_t>(x * 7 + y);
                p[1] = static_cast<std::uint8_t>(x ^ y);
                p[2] = static_cast<std::uint8_t>(y * 3);
            }
        }
        return img;
    }();
    return picture;
}

void fitAndStream(benchmark::State& state, ResizeOption option, int depth)
{
    // Fetched ahead of the loop so that the first call's building of the picture is not timed.
    const RgbImage& source = photograph();
    for (auto _ : state) {
        const RgbImage fitted = fitImage(source, option);
        Bytes stream = pixelStream(fitted, depth);
        // Without this the compiler could drop the unused stream and the work behind it.
        benchmark::DoNotOptimize(stream.data());
    }
}

void BM_MaximizeTo16Bits(benchmark::State& state)
{
    fitAndStream(state, ResizeOption::Maximize, 16);
}
void BM_MaximizeTo24Bits(benchmark::State& state)
{
    fitAndStream(state, ResizeOption::Maximize, 24);
}
void BM_NoResizeTo16Bits(benchmark::State& state)
{
    fitAndStream(state, ResizeOption::NoResize, 16);
}

// Reading the camera-sized picture as a bitmap, as the command line does.
void BM_DecodeBmp24(benchmark::State& state)
{
    // Encoded once outside the loop, so the timing covers decoding alone.
    const Bytes file = encodeBmp(photograph(), 24);
    for (auto _ : state) {
        auto image = decodeBmp(file);
        benchmark::DoNotOptimize(image);
    }
}

// Times are reported in milliseconds, not the library's default nanoseconds.
BENCHMARK(BM_MaximizeTo16Bits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaximizeTo24Bits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoResizeTo16Bits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBmp24)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavrel::bench
