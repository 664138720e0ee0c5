/*
 * Checks how serial traffic is captured and turned into readable text, from the wrapped port
 * through to the trace file. A write or read on the tracing port goes to the inner port, and the
 * bytes that really moved reach a sink as a chunk with a direction and a time in microseconds
 * since the tracing port was built. The same chunk type is then fed straight to the formatter, to
 * the bounded in-memory log and to the file writer, so those stages are tested without a port.
 * Expected times are exact because the clocks move only when a test or the fake port moves them.
 */
#include "FakePort.h"
#include "traffic/TraceFile.h"
#include "traffic/TraceFormat.h"
#include "traffic/TracingPort.h"
#include "traffic/TrafficLog.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tavrel::test {
namespace {

// Keeps a copy of each chunk in arrival order, so a test can inspect them after the port calls
// have returned.
struct Collected : TrafficSink {
    std::vector<TrafficChunk> chunks;
    void record(const TrafficChunk& c) override { chunks.push_back(c); }
};

// A clock in microseconds, so the tracing port's own resolution shows.
class MicroClock : public Clock {
public:
    // Milliseconds are cut from the microsecond count, so 1311 us reads as 1 ms here and code that
    // used this call for times would lose the rest.
    std::int64_t nowMs() const override { return us / 1000; }
    std::int64_t nowUs() const override { return us; }
    void pause(int ms) override { us += ms * 1000; }
    std::int64_t us = 0;
};

TEST(TracingPort, RecordsEveryChunkInOrderWithDirectionAndVirtualTime)
{
    VirtualClock clock;
    clock.advanceTo(5000); // the port opens at 5 s: times count from there
    FakePort fake(clock);
    Collected sink;
    TracingPort port(fake, clock, sink);

    // Written at the moment the port was built, so the chunk is expected at 0 although the clock
    // stands at 5 s.
    const Bytes packet{0x7E, 'G', 'E'};
    EXPECT_EQ(port.write(packet.data(), 3), 3);
    fake.feed({6}, 12);
    std::uint8_t b[8] = {};
    // One byte was asked for and one came, so the read ends on its arrival, 12 ms in, and the
    // chunk carries 12000 us.
    EXPECT_EQ(port.read(b, 1), 1);
    clock.pause(100);
    fake.feed({'A', 'B'}, 30, 5);
    EXPECT_EQ(port.read(b, 4), 2); // short: ends 200 ms after the last byte
    EXPECT_EQ(port.read(b, 1), 0); // nothing came: nothing recorded

    ASSERT_EQ(sink.chunks.size(), 3u);
    EXPECT_EQ(sink.chunks[0].direction, Direction::Tx);
    EXPECT_EQ(sink.chunks[0].atUs, 0);
    EXPECT_EQ(sink.chunks[0].bytes, packet);
    EXPECT_EQ(sink.chunks[1].direction, Direction::Rx);
    EXPECT_EQ(sink.chunks[1].atUs, 12000);
    EXPECT_EQ(sink.chunks[1].bytes, Bytes{6});
    EXPECT_EQ(sink.chunks[2].direction, Direction::Rx);
    // A received chunk is timed when its read returns, not when its first byte came: the pause
    // ends at 112 ms, A comes at 142, B at 147, and 200 ms of silence end the read at 347 ms.
    EXPECT_EQ(sink.chunks[2].atUs, (12 + 100 + 30 + 5 + 200) * 1000);
    EXPECT_EQ(sink.chunks[2].bytes, (Bytes{'A', 'B'}));
}

TEST(TracingPort, RecordsOnlyWhatTheWriteAcceptedTimedWhenItBegan)
{
    VirtualClock clock;
    FakePort fake(clock);
    Collected sink;
    TracingPort port(fake, clock, sink);
    fake.limitWrites(2); // a stalled write: takes 2 and waits out its time-out
    const Bytes data{1, 2, 3, 4};
    EXPECT_EQ(port.write(data.data(), 4), 2);
    // With nothing accepted the write returns 0 and must add no chunk, which is why one chunk is
    // expected after two writes.
    fake.limitWrites(0);
    EXPECT_EQ(port.write(data.data(), 4), 0);
    ASSERT_EQ(sink.chunks.size(), 1u);
    // The stalled write moved the clock before it returned, so 0 shows that the start time was
    // taken ahead of the inner write.
    EXPECT_EQ(sink.chunks[0].atUs, 0);
    EXPECT_EQ(sink.chunks[0].bytes, (Bytes{1, 2}));
}

TEST(TracingPort, KeepsMicrosecondsAndPassesTheRestThrough)
{
    // An inner port whose drain() fails and which reports itself disconnected, so a wrapper that
    // made up the usual answers instead of forwarding the calls would be caught. The counters show
    // that each call arrived once.
    struct Inner : Port {
        int drains = 0, discards = 0;
        int write(const std::uint8_t*, int n) override { return n; }
        int read(std::uint8_t*, int) override { return 0; }
        bool drain() override { return ++drains, false; }
        void discardInput() override { ++discards; }
        bool disconnected() const override { return true; }
    } inner;
    MicroClock clock;
    // A start other than 0 shows that times are differences: the write happens at 1311 us and is
    // recorded as 1311 - 77 = 1234. A millisecond clock would have given 1000.
    clock.us = 77;
    Collected sink;
    TracingPort port(inner, clock, sink);
    clock.us += 1234;
    const std::uint8_t b = 0x55;
    EXPECT_EQ(port.write(&b, 1), 1);
    EXPECT_FALSE(port.drain());
    port.discardInput();
    EXPECT_TRUE(port.disconnected());
    EXPECT_EQ(inner.drains, 1);
    EXPECT_EQ(inner.discards, 1);
    ASSERT_EQ(sink.chunks.size(), 1u);
    EXPECT_EQ(sink.chunks[0].atUs, 1234);
}

// One chunk and the exact text it must become, line ends included.
struct TraceCase {
    std::int64_t atUs;
    Direction direction;
    Bytes bytes;
    std::string expected;
};

class TraceFormatTest : public testing::TestWithParam<TraceCase> {};

TEST_P(TraceFormatTest, FormatsAsTheTraceFileHoldsIt)
{
    const TraceCase& c = GetParam();
    EXPECT_EQ(formatTrace(TrafficChunk{c.atUs, c.direction, c.bytes}), c.expected);
}

// Consecutive byte values, so a test can tell from a value where a byte stood in its chunk:
// range(0x41, 17) runs from 0x41 to 0x51. Values above 255 would wrap round to 0.
Bytes range(int from, int count)
{
    Bytes b;
    for (int i = 0; i < count; ++i)
        b.push_back(static_cast<std::uint8_t>(from + i));
    return b;
}

// The cases fix the layout: seconds with six decimals, at most 16 bytes a line, and padding after
// a short hex part. Only 0x20 to 0x7E appear as characters, and the rest become dots. A chunk of
// 17 bytes takes two lines with the same time, and an empty chunk gives no text at all.
INSTANTIATE_TEST_SUITE_P(
    Lines, TraceFormatTest,
    testing::Values(
        TraceCase{0,
                  Direction::Tx,
                  {0x7E, 0x47, 0x45},
                  "+0.000000 TX 7E 47 45                                          |~GE|\n"},
        TraceCase{412,
                  Direction::Rx,
                  {6},
                  "+0.000412 RX 06                                                |.|\n"},
        TraceCase{12345678,
                  Direction::Rx,
                  {0x00, 0x1F, 0x20, 0x7E, 0x7F, 0xFF},
                  "+12.345678 RX 00 1F 20 7E 7F FF                                 |.. ~..|\n"},
        TraceCase{1000000, Direction::Tx, range(0x41, 16),
                  "+1.000000 TX 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50   "
                  "|ABCDEFGHIJKLMNOP|\n"},
        TraceCase{1234, Direction::Tx, range(0x41, 17),
                  "+0.001234 TX 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50   "
                  "|ABCDEFGHIJKLMNOP|\n"
                  "+0.001234 TX 51                                                |Q|\n"},
        TraceCase{0, Direction::Tx, {}, ""}));

TEST(TrafficLog, HoldsTheNewestBytesAndCountsWhatItDropped)
{
    TrafficLog log(40);                           // 40 traffic bytes
    log.record({0, Direction::Tx, range(0, 20)}); // two lines: 16 + 4
    // 20 + 16 = 36 bytes in three lines, still within the limit of 40.
    log.record({10, Direction::Rx, range(100, 16)});
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(log.droppedLines(), 0u);
    log.record({20, Direction::Tx, range(200, 8)}); // 44 > 40: the oldest line goes
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(log.droppedLines(), 1u);
    // Whole lines are dropped, not single bytes: losing the oldest 16 leaves 44 - 16 = 28 held.
    EXPECT_EQ(log.droppedBytes(), 16u);
    EXPECT_EQ(log.heldBytes(), 28u);
    // Counts lines ever recorded, the dropped one included: two, then one, then one.
    EXPECT_EQ(log.recorded(), 4u);
    EXPECT_EQ(log.line(0).count, 4);
    // Index 0 is the oldest line still held. Bytes 0 to 15 went with the dropped line, so it now
    // starts at 16.
    EXPECT_EQ(log.line(0).bytes[0], 16);
    EXPECT_EQ(log.line(2).direction, Direction::Tx);
    EXPECT_EQ(log.line(2).atUs, 20);

    const std::string text = log.traceText();
    EXPECT_EQ(text.substr(0, text.find('\n') + 1),
              "+0.000000 TX 10 11 12 13                                       |....|\n");
    log.clear();
    EXPECT_EQ(log.size(), 0u);
    EXPECT_EQ(log.droppedLines(), 0u);
    EXPECT_EQ(log.traceText(), "");
}

// An answer read a byte at a time shares lines as a packet sent in one go does.
TEST(TrafficLog, GroupsBytesThatComeCloseTogetherIntoLines)
{
    struct Case {
        const char* name;
        std::vector<TrafficChunk> chunks;
        std::vector<int> lineCounts; // bytes in each line, oldest first
    };
    // The times run from 1000 to 4900 us, so no gap comes near 5 ms and only the 16-byte limit
    // splits the answer into 16, 16 and 8.
    std::vector<TrafficChunk> answer; // 40 bytes, 100 us apart
    for (int i = 0; i < 40; ++i)
        answer.push_back(
            {1000 + i * 100, Direction::Rx, {static_cast<std::uint8_t>('a' + i % 26)}});
    std::vector<TrafficChunk> afterSend = {{0, Direction::Tx, range(0, 3)}};
    afterSend.insert(afterSend.end(), answer.begin(), answer.end());
    // In the pause case the first gap is exactly 5000 us and still joins, while the second is 5001
    // us and starts a new line.
    const Case cases[] = {
        {"a byte-by-byte answer", answer, {16, 16, 8}},
        {"sent then answered: the ways never share", afterSend, {3, 16, 16, 8}},
        {"a pause of more than 5 ms starts a line",
         {{0, Direction::Rx, {1}}, {5000, Direction::Rx, {2}}, {10001, Direction::Rx, {3}}},
         {2, 1}},
        {"a chunk fills the last line, the rest on new ones",
         {{0, Direction::Rx, range(0, 10)}, {10, Direction::Rx, range(10, 30)}},
         {16, 16, 8}},
    };
    for (const Case& c : cases) {
        TrafficLog log;
        for (const TrafficChunk& chunk : c.chunks)
            log.record(chunk);
        std::vector<int> counts;
        for (std::size_t i = 0; i < log.size(); ++i)
            counts.push_back(log.line(i).count);
        EXPECT_EQ(counts, c.lineCounts) << c.name;
        // Equal totals show that grouping lost no bytes and that these cases stay within the
        // default capacity.
        EXPECT_EQ(log.recordedBytes(), log.heldBytes()) << c.name;
    }
    TrafficLog log;
    log.record(answer[0]);
    log.record(answer[1]);
    EXPECT_EQ(log.line(0).atUs, 1000) << "a line keeps the time of its first byte";
    EXPECT_EQ(log.recordedBytes(), 2u) << "bytes that joined a line count as recorded";
}

TEST(TraceFile, WritesTheTraceOfEveryChunk)
{
    test::ScratchFolder folder("trace");
    const std::string path = (folder.path() / "run.trace").string();
    {
        // The inner scope destroys the writer before the file is read back.
        TraceFile file(path);
        ASSERT_TRUE(file.isOpen());
        file.record({0, Direction::Tx, {0x7E, 0x47, 0x45}});
        file.record({412, Direction::Rx, {6}});
        EXPECT_TRUE(file.flush());
    }
    // Binary mode keeps line ends as they are on disk, so a carriage return added on Windows would
    // fail the comparison.
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_EQ(all.str(), "+0.000000 TX 7E 47 45                                          |~GE|\n"
                         "+0.000412 RX 06                                                |.|\n");
    // A folder that does not exist is not created; the failure shows in isOpen() rather than as an
    // exception.
    EXPECT_FALSE(TraceFile((folder.path() / "missing" / "x.trace").string()).isOpen());
}

} // namespace
} // namespace tavrel::test
