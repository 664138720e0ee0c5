// What recording the traffic costs a full-picture upload: the same Display
// Image through a port that takes every byte at once, plain and through the
// tracing port into the window's traffic log (and into a trace file).
#include "QuietOperator.h"
#include "commands/image/DisplayImage.h"
#include "traffic/TraceFile.h"
#include "traffic/TracingPort.h"
#include "traffic/TrafficLog.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

namespace tavrel::bench {
namespace {

// A line that takes every byte and answers 6 at once.
class InstantPort : public Port {
public:
    int write(const std::uint8_t*, int n) override { return n; }
    int read(std::uint8_t* buf, int n) override
    {
        for (int i = 0; i < n; ++i)
            buf[i] = 6;
        return n;
    }
    void discardInput() override {}
    bool disconnected() const override { return false; }
};

class NoPauseClock : public SteadyClock {
public:
    void pause(int) override {}
};

void upload(benchmark::State& state, Port& port, Clock& clock, int depth)
{
    QuietOperator op;
    const DisplayImageParams params{0, 0, RgbImage(320, 240, {10, 20, 30}), depth};
    for (auto _ : state) {
        CommandContext ctx{port, clock, op};
        const Outcome outcome = displayImage(params, ctx);
        benchmark::DoNotOptimize(outcome);
        // A picture that did not go out whole would time something else.
        if (outcome != Outcome::Done) {
            state.SkipWithError(("the upload ended: " + op.status()).c_str());
            break;
        }
    }
}

void BM_UploadPlain(benchmark::State& state)
{
    InstantPort port;
    NoPauseClock clock;
    upload(state, port, clock, static_cast<int>(state.range(0)));
}

void BM_UploadIntoTrafficLog(benchmark::State& state)
{
    InstantPort inner;
    NoPauseClock clock;
    TrafficLog log;
    TracingPort port(inner, clock, log);
    upload(state, port, clock, static_cast<int>(state.range(0)));
}

void BM_UploadIntoTraceFile(benchmark::State& state)
{
    InstantPort inner;
    NoPauseClock clock;
    const std::string path = "/tmp/tavrel-bench-" + std::to_string(::getpid()) + ".trace";
    {
        TraceFile file(path);
        TracingPort port(inner, clock, file);
        upload(state, port, clock, static_cast<int>(state.range(0)));
    }
    std::remove(path.c_str());
}

BENCHMARK(BM_UploadPlain)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UploadIntoTrafficLog)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UploadIntoTraceFile)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavrel::bench
