// The monitor's sample rate against tavrel-emulator, beside the line's own
// limit: every byte of each request and its answer, one after another, at
// 115200 baud (8N1, 10 bits a byte).
//
//   monitor_rate_timing [SECONDS]   (default 3 each)
//
// Four ADC channels and the pins, interval 0 (as fast as the line allows),
// over a pseudo-terminal opened at 115200: once to an unpaced emulator (it
// answers as fast as the PC asks) and once to one paced at 115200; then over
// the emulator's own link (what the "emulator" port uses), paced at the rate
// the console opened it with.
#include "QuietOperator.h"
#include "emulatorlink/ChildProcess.h"
#include "emulatorlink/EmulatorPort.h"
#include "emulatorlink/LinkPlace.h"
#include "emulatorlink/LinkSocket.h"
#include "monitor/MonitorSampler.h"
#include "serial/PosixPort.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tavrel::bench {
namespace {

constexpr long kBaud = 115200;
constexpr int kAdcBytes = 4 + 3;  // Read ADC: the packet, two data bytes and the status byte
constexpr int kPinsBytes = 3 + 2; // Get Pin Status: the packet, the status byte and the levels

void sample(Port& port, const char* what, double seconds)
{
    SteadyClock clock;
    QuietOperator op;
    CommandContext ctx{port, clock, op};
    MonitorChoice choice;
    choice.channels = {0, 1, 2, 3};
    choice.pins = true;
    MonitorSampler sampler(ctx, choice);
    const auto limit = MonitorLimit{0, static_cast<std::int64_t>(seconds * 1000)};
    sampler.run(
        limit, [] { return false; }, [](const MonitorSample&) {});
    const double elapsed = static_cast<double>(sampler.elapsedMs()) / 1000.0;
    const double rate = static_cast<double>(sampler.samples()) / elapsed;
    const double lineLimit = kBaud / 10.0 / (4 * kAdcBytes + kPinsBytes);
    std::printf("monitor 4 channels + pins, interval 0, %s at %ld baud: %.1f samples/s "
                "(%.0f requests/s), %llu failed reads; the line allows %.1f samples/s "
                "(%d bytes a sample): %.0f%%\n",
                what, kBaud, rate, rate * 5, static_cast<unsigned long long>(sampler.failedReads()),
                lineLimit, 4 * kAdcBytes + kPinsBytes, 100.0 * rate / lineLimit);
}

void measurePty(bool paced, double seconds)
{
    std::vector<std::string> args{"--headless", "--pty", "--adc-wave", "1:sine:300:1s"};
    if (paced)
        args.insert(args.end(), {"--baud", std::to_string(kBaud)});
    std::string error, address;
    auto emulator = ChildProcess::start(TAVREL_EMULATOR, args, error);
    if (!emulator || !emulator->readFirstLine(5000, address, error)) {
        std::printf("the emulator did not start: %s\n", error.c_str());
        return;
    }
    OpenError openError;
    auto port = PosixPort::open(address, std::to_string(kBaud), openError);
    if (!port) {
        std::printf("%s: %s\n", address.c_str(), openError.cause.c_str());
        return;
    }
    sample(*port, paced ? "paced emulator" : "unpaced emulator", seconds);
}

void measureLink(double seconds)
{
    std::string error, ready;
    const std::optional<LinkPlace> place = LinkPlace::fresh(error);
    if (!place) {
        std::printf("no folder for the link: %s\n", error.c_str());
        return;
    }
    auto emulator = ChildProcess::start(TAVREL_EMULATOR,
                                        {"--headless", "--local", place->address, "--new-card",
                                         "--line-rate", "--adc-wave", "1:sine:300:1s"},
                                        error);
    LinkSocket::Result link;
    if (emulator && emulator->readFirstLine(5000, ready, error))
        link = LinkSocket::connect(place->address, kBaud, 3000);
    if (!link.socket) {
        std::printf("the emulator's link could not be had: %s\n",
                    error.empty() ? link.cause.c_str() : error.c_str());
    } else {
        SteadyClock clock;
        EmulatorPort port(std::move(link.socket), clock, kBaud);
        sample(port, "paced emulator on its own link", seconds);
    }
    emulator.reset();
    place->remove();
}

} // namespace
} // namespace tavrel::bench

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: monitor_rate_timing [SECONDS]\n");
        return 2;
    }
    tavrel::bench::measurePty(false, seconds);
    tavrel::bench::measurePty(true, seconds);
    tavrel::bench::measureLink(seconds);
    return 0;
}
