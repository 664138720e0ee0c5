// The line model: a UART at the chosen rate, kept as arithmetic, on the
// virtual clock. A byte is 10 bits (start, eight data bits, stop).
#include "serial/LineModel.h"

#include "FakePort.h"

#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

struct LineCase {
    long baud;
    std::int64_t bytes;
    std::int64_t lineUs; // restated here, not computed: 10 bits a byte, rounded up
};

class LineModelTime : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineModelTime, DrainWaitsExactlyTheLineTimeOfTheBytesWritten)
{
    const LineCase c = GetParam();
    VirtualClock clock;
    clock.pause(250); // the line starts wherever the clock stands
    LineModel line(clock, c.baud);
    line.sent(c.bytes);
    line.drain();
    EXPECT_EQ(clock.nowUs(), 250'000 + c.lineUs);
    line.drain(); // an idle line costs nothing more
    EXPECT_EQ(clock.nowUs(), 250'000 + c.lineUs);
}

TEST_P(LineModelTime, ByteByByteTakesNoLongerThanOneWrite)
{
    // Each byte's time is not rounded on its own: 1152 single bytes at 115200
    // are 100 ms, not 1152 x 87 us.
    const LineCase c = GetParam();
    VirtualClock clock;
    LineModel line(clock, c.baud);
    for (std::int64_t i = 0; i < c.bytes; ++i)
        line.sent(1);
    line.drain();
    EXPECT_EQ(clock.nowUs(), c.lineUs);
}

INSTANTIATE_TEST_SUITE_P(Rates, LineModelTime,
                         ::testing::Values(LineCase{9600, 1, 1042},         // 1.0417 ms
                                           LineCase{9600, 96, 100'000},     // 960 bits
                                           LineCase{9600, 960, 1'000'000},  //
                                           LineCase{115200, 1, 87},         // 86.8 us
                                           LineCase{115200, 1152, 100'000}, //
                                           LineCase{115200, 153612,
                                                    13'334'375}, // a full picture, 16 bits
                                           LineCase{115200, 230412, 20'001'042}, // and 24 bits
                                           LineCase{300, 3, 100'000}));

TEST(LineModel, ASecondWriteWhileBusyQueuesBehindTheFirst)
{
    VirtualClock clock;
    LineModel line(clock, 9600);
    line.sent(96); // busy until 100 ms
    clock.pause(40);
    line.sent(96); // starts at 100 ms, not at 40
    EXPECT_EQ(line.idleAtUs(), 200'000);
    line.drain();
    EXPECT_EQ(clock.nowUs(), 200'000);
}

TEST(LineModel, AnIdleLineStartsAtOnce)
{
    VirtualClock clock;
    LineModel line(clock, 9600);
    line.sent(96);
    clock.pause(500); // long idle after 100 ms
    line.sent(96);
    line.drain();
    EXPECT_EQ(clock.nowUs(), 600'000);

    clock.pause(100); // a line that just fell idle starts at once too
    line.sent(96);
    EXPECT_EQ(line.idleAtUs(), 800'000);
}

TEST(LineModel, AWriteThatBeganEarlierStartedThen)
{
    // A write that waited for room in the kernel returns late; its bytes
    // started when it began, if the line was idle by then.
    VirtualClock clock;
    LineModel line(clock, 9600);
    clock.pause(30);
    line.sent(96, 10'000);
    EXPECT_EQ(line.idleAtUs(), 110'000);
}

TEST(LineModel, ALineWithoutARateIsAlwaysIdle)
{
    VirtualClock clock;
    LineModel line(clock, 0);
    line.sent(100000);
    line.drain();
    EXPECT_EQ(clock.nowUs(), 0);
}

} // namespace
} // namespace tavrel::test
