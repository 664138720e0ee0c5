// The monitor's sampler and its record: requests, failed reads as gaps,
// pacing and stops on a virtual clock, the CSV lines and the time texts.
#include "CommandBench.h"
#include "FakePort.h"
#include "RecordingOperator.h"
#include "monitor/Duration.h"
#include "monitor/MonitorCsv.h"
#include "monitor/MonitorSampler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrel::test {

namespace {

// A module that answers each ADC channel with 100 + channel and the pins with
// 0xA5, 2 ms after each request; `answers` can replace any answer by position.
struct Bench : CommandBench {
    // Counts requests from 0 for the whole life of the bench, not per sample, so a replaced answer
    // can pick out one request in a later sample.
    int requests = 0;
    // The two replies are laid out differently: a 4-byte ADC request gets low byte, high byte,
    // then the status 6, while the pin request gets its status first and the data byte after it.
    std::function<Bytes(int request, const Bytes& packet)> answer = [](int, const Bytes& p) {
        if (p.size() == 4)
            return Bytes{static_cast<std::uint8_t>(100 + p[3]), 0, 6};
        return Bytes{6, 0xA5};
    };

    Bench()
    {
        // The answer is looked up at each request, so a test may replace it after construction. An
        // empty reply feeds nothing, which the sampler meets as silence.
        port.respond([this](FakePort& p, const Bytes& packet) {
            const Bytes reply = answer(requests++, packet);
            if (!reply.empty())
                p.feed(reply, 2);
        });
    }
};

MonitorChoice choice(std::vector<int> channels, bool pins, std::int64_t intervalMs = 0)
{
    MonitorChoice c;
    c.channels = std::move(channels);
    c.pins = pins;
    c.intervalMs = intervalMs;
    return c;
}

const auto kNever = [] { return false; };

} // namespace

TEST(MonitorSampler, OneRequestAtATimeThroughTheReadAdcAndGetPinStatusPackets)
{
    Bench b;
    MonitorSampler sampler(b.ctx, choice({1, 3}, true));
    const MonitorSample s = sampler.sample();
    ASSERT_EQ(b.port.writes().size(), 3u);
    // The last byte is the channel, so the requests follow the order of the chosen channels, with
    // the pins last.
    EXPECT_EQ(b.port.writes()[0].bytes, (Bytes{126, 65, 65, 1}));
    EXPECT_EQ(b.port.writes()[1].bytes, (Bytes{126, 65, 65, 3}));
    EXPECT_EQ(b.port.writes()[2].bytes, (Bytes{126, 65, 71}));
    EXPECT_EQ(s.adc[1], 101);
    EXPECT_EQ(s.adc[3], 103);
    EXPECT_FALSE(s.adc[0].has_value());
    EXPECT_EQ(s.pins, 0xA5);
    EXPECT_EQ(sampler.failedReads(), 0u);
    EXPECT_EQ(b.op.status(), "") << "the status window is left alone";
    EXPECT_TRUE(b.op.events.empty()) << "no message box for a sample";
}

TEST(MonitorSampler, AFailedReadIsAGapAndCountedNeverAValue)
{
    struct Case {
        const char* name;
        Bytes reply;
    };
    const Case cases[] = {
        {"no answer", {}},
        {"one data byte", {0x34}},
        {"refused", {15}},
        {"data then a bad status", {0x34, 0x12, 200}},
    };
    for (const Case& c : cases) {
        Bench b;
        // The init-capture copies the default answer before the assignment replaces it; calling
        // b.answer from inside would recurse. Request 1 is channel 2 of the first sample, so
        // channel 0 before it and the whole next sample get good replies.
        b.answer = [&c, base = b.answer](int request, const Bytes& p) {
            return request == 1 ? c.reply : base(request, p);
        };
        MonitorSampler sampler(b.ctx, choice({0, 2}, false));
        const MonitorSample s = sampler.sample();
        EXPECT_EQ(s.adc[0], 100) << c.name;
        EXPECT_FALSE(s.adc[2].has_value()) << c.name;
        EXPECT_EQ(sampler.failedReads(), 1u) << c.name;
        // The next sample is not thrown off by what the failed one left behind.
        const MonitorSample next = sampler.sample();
        EXPECT_EQ(next.adc[2], 102) << c.name;
    }
    Bench pins;
    // The refusal comes first and a plausible data byte follows it; that 0xA5 must not pass for a
    // reading.
    pins.answer = [](int, const Bytes&) { return Bytes{15, 0xA5}; };
    MonitorSampler sampler(pins.ctx, choice({}, true));
    EXPECT_FALSE(sampler.sample().pins.has_value()) << "pins refused";
    EXPECT_EQ(sampler.failedReads(), 1u);
}

TEST(MonitorSampler, RunsToItsCountOrDurationAtItsInterval)
{
    Bench b;
    MonitorSampler sampler(b.ctx, choice({0}, false, 100));
    std::vector<std::int64_t> times;
    // The limits are a count and a duration in ms, and 0 leaves that one off. The first sample is
    // taken at once, so five end at 400 ms, and the 2 ms each answer takes is not added to the
    // interval.
    EXPECT_EQ(
        sampler.run({5, 0}, kNever, [&](const MonitorSample& s) { times.push_back(s.elapsedMs); }),
        MonitorEnd::Done);
    EXPECT_EQ(times, (std::vector<std::int64_t>{0, 100, 200, 300, 400}));

    Bench timed;
    MonitorSampler byTime(timed.ctx, choice({0}, false, 250));
    int rows = 0;
    // The end is exclusive: a fifth sample would fall due at 1000 ms, when the time is already up.
    EXPECT_EQ(byTime.run({0, 1000}, kNever, [&](const MonitorSample&) { ++rows; }),
              MonitorEnd::Done);
    EXPECT_EQ(rows, 4); // at 0, 250, 500 and 750 ms
}

TEST(MonitorSampler, AStopOrAClosedLineEndsTheRun)
{
    Bench b;
    MonitorSampler sampler(b.ctx, choice({0}, false, 10000));
    int rows = 0;
    // A stop during the long wait for the second sample ends the run within a short step.
    const auto stop = [&] { return rows == 1 && b.clock.nowMs() >= 500; };
    // Empty limits leave only the stop or a closed line to end the run. The second sample is due
    // at 10 s, so ending before 600 ms shows that the stop is asked during the wait.
    EXPECT_EQ(sampler.run({}, stop, [&](const MonitorSample&) { ++rows; }), MonitorEnd::Stopped);
    EXPECT_EQ(rows, 1);
    EXPECT_LT(b.clock.nowMs(), 600);

    Bench closed;
    closed.answer = [&closed](int request, const Bytes&) {
        // With one channel each sample is one request, so 0 to 2 complete three samples and the
        // line closes in the fourth. A well-formed reply is still returned, yet that sample must
        // not count.
        if (request == 3)
            closed.port.hangUp();
        return Bytes{1, 0, 6};
    };
    MonitorSampler cut(closed.ctx, choice({0}, false));
    rows = 0;
    EXPECT_EQ(cut.run({}, kNever, [&](const MonitorSample&) { ++rows; }), MonitorEnd::LineClosed);
    EXPECT_EQ(rows, 3) << "the sample the line closed in is dropped";
    EXPECT_EQ(cut.samples(), 3u) << "and not counted";
    // A closed line ends the run and is not booked as a failed read.
    EXPECT_EQ(cut.failedReads(), 0u);
}

TEST(MonitorCsv, HeaderAndRowsHoldOnlyTheChosenColumnsWithEmptyFieldsForGaps)
{
    const MonitorChoice c = choice({0, 3}, true);
    EXPECT_EQ(monitorCsvHeader(c), "time,seconds,adc0,adc3,p16,p17,p18,p19,p20,p21,p22,p23\n");
    EXPECT_EQ(monitorCsvHeader(choice({2}, false)), "time,seconds,adc2\n");

    MonitorSample s;
    // 61005 ms is 1 min 1.005 s, which moves the start from 00:53:20 to 00:54:21.005. Channel 3
    // stays unset, hence the empty field after 1023.
    s.elapsedMs = 61005;
    s.adc[0] = 1023;
    // Bit 0 is P16 and bit 7 is P23.
    s.pins = 0x81;                                // P16 and P23 high
    const std::int64_t start = 1'796'000'000'000; // 2026-11-30T00:53:20.000Z
    EXPECT_EQ(monitorCsvRow(c, s, start),
              "2026-11-30T00:54:21.005Z,61.005,1023,,1,0,0,0,0,0,0,1\n");
    // A missing pin byte leaves eight empty fields, so the row keeps the header's twelve columns.
    s.pins.reset();
    EXPECT_EQ(monitorCsvRow(c, s, start), "2026-11-30T00:54:21.005Z,61.005,1023,,,,,,,,,\n");
}

TEST(MonitorCsv, IsoTimes)
{
    EXPECT_EQ(isoTimeUtc(0), "1970-01-01T00:00:00.000Z");
    // A leap day in a century year, with the milliseconds at their highest.
    EXPECT_EQ(isoTimeUtc(951782400999), "2000-02-29T00:00:00.999Z");
    // The seconds here exceed a signed 32-bit count, and the fraction needs its leading zeros.
    EXPECT_EQ(isoTimeUtc(4102444799001), "2099-12-31T23:59:59.001Z");
}

TEST(Duration, Texts)
{
    struct Case {
        const char* text;
        // Empty means that the text is refused.
        std::optional<std::int64_t> ms;
    };
    // A unit is required except for a bare 0. Fractions below a millisecond are dropped, so
    // 0.0004s gives 0, and 86400s, one day, is the longest accepted.
    const Case cases[] = {
        {"0", 0},       {"10ms", 10},   {"2s", 2000},
        {"1.5s", 1500}, {"0.0004s", 0}, {"86400s", 86400000},
        {"10", {}},     {"", {}},       {"ms", {}},
        {"s", {}},      {"-1s", {}},    {"1.s", {}},
        {"2 s", {}},    {"2m", {}},     {"86401s", {}},
        {"1e3ms", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseDurationMs(c.text), c.ms) << c.text;
}

} // namespace tavrel::test
