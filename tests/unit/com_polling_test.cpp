// How often the emulator looks at a COM port: quickly while bytes flow, less
// often the longer the line is quiet, never so seldom that an answer is late.
#include "lines/ComPolling.h"
#include "serial/Timeouts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrel::test {

using emulator::ComPolling;

TEST(ComPolling, LooksQuicklyWhileBytesFlowAndRestsWhenTheLineIsQuiet)
{
    const struct {
        int quietPolls;
        int intervalMs;
        int withEventsMs; // once the port has raised its event for a byte
    } cases[] = {
        {0, 1, 1},         {49, 1, 1},
        {50, 10, 10},      {144, 10, 10}, // 50 ms + 94 looks of 10 ms: 990 ms quiet
        {145, 50, 250},                   // a second quiet: at rest
        {100000, 50, 250},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComPolling::interval(c.quietPolls), c.intervalMs) << c.quietPolls;
        EXPECT_EQ(ComPolling::interval(c.quietPolls, true), c.withEventsMs) << c.quietPolls;
    }
    // Should the event stop coming, the safety net still sees a byte in time.
    EXPECT_LT(ComPolling::kRestWithEventsMs, Timeouts::readTotal(1));
}

TEST(ComPolling, TenIdleSecondsTakeAFewHundredLooksAndAnAnswerIsNeverLate)
{
    int looks = 0;
    int longest = 0;
    for (int elapsed = 0, quiet = 0; elapsed < 10000; ++looks, ++quiet) {
        const int wait = ComPolling::interval(quiet);
        elapsed += wait;
        longest = std::max(longest, wait);
    }
    EXPECT_LT(looks, 350); // every 10 ms would be 1000
    // The first byte after a rest is seen well before the console gives up on one byte.
    EXPECT_LE(2 * longest, Timeouts::readTotal(1) / 4);
}

} // namespace tavrel::test
