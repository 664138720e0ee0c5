// The emulator's line shaping on a virtual clock: pacing to the line rate and
// the fault modes that bend the module's answers.

#include "Traffic.h"

#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

using namespace tavrel::emulator;

constexpr std::int64_t kMs = 1'000'000; // nanoseconds

std::vector<std::uint8_t> bytes(std::size_t n, std::uint8_t value)
{
    return std::vector<std::uint8_t>(n, value);
}

TEST(EmulatorTraffic, withoutARateEverythingPassesAtOnce)
{
    Traffic traffic(0, {});
    traffic.received(bytes(5000, 1), 0);
    EXPECT_EQ(traffic.takeIncoming(0).size(), 5000u);
    const auto answer = bytes(3, 6);
    traffic.answered(answer.data(), answer.size(), 0);
    EXPECT_EQ(traffic.takeOutgoing(0), answer);
    EXPECT_EQ(traffic.nextDueNs(), Traffic::kNever);
}

TEST(EmulatorTraffic, atNineThousandSixHundredBaudABytetakesTenBitTimes)
{
    // 10 bits at 9600 baud: 1.0417 ms a byte, in both directions.
    Traffic traffic(9600, {});
    traffic.received(bytes(10, 1), 0);
    EXPECT_TRUE(traffic.takeIncoming(1 * kMs).empty());
    EXPECT_EQ(traffic.nextDueNs(), 1'041'666);
    EXPECT_EQ(traffic.takeIncoming(1'041'666).size(), 1u);
    EXPECT_EQ(traffic.takeIncoming(5 * kMs).size(), 3u);
    EXPECT_EQ(traffic.takeIncoming(11 * kMs).size(), 6u);

    // A line that was idle gives no credit for the time it stood still.
    traffic.received(bytes(2, 1), 1000 * kMs);
    EXPECT_TRUE(traffic.takeIncoming(1000 * kMs + kMs).empty());
    EXPECT_EQ(traffic.takeIncoming(1000 * kMs + 3 * kMs).size(), 2u);

    const auto answer = bytes(4, 6);
    traffic.answered(answer.data(), answer.size(), 2000 * kMs);
    EXPECT_EQ(traffic.takeOutgoing(2000 * kMs + 2 * kMs).size(), 1u);
    EXPECT_EQ(traffic.takeOutgoing(2000 * kMs + 5 * kMs).size(), 3u);
}

TEST(EmulatorTraffic, aPacedLineStopsTakingInputWhenItsBufferIsFull)
{
    // 115200 baud: 86.8 us a byte. The console's writes must wait as on a
    // real port, not all land at once and leave the answer seconds behind.
    Traffic traffic(115200, {});
    traffic.received(bytes(4095, 1), 0);
    EXPECT_TRUE(traffic.wantsInput());
    traffic.received(bytes(1, 1), 0);
    EXPECT_FALSE(traffic.wantsInput());
    EXPECT_EQ(traffic.takeIncoming(10 * kMs).size(), 115u);
    EXPECT_TRUE(traffic.wantsInput());

    Traffic unpaced(0, {});
    unpaced.received(bytes(100000, 1), 0);
    EXPECT_EQ(unpaced.takeIncoming(0).size(), 100000u);
    EXPECT_TRUE(unpaced.wantsInput());
}

TEST(EmulatorTraffic, theLastByteWaitingIsTakenTheMomentItIsThroughAndLongStreamsInBatches)
{
    // 115200 baud: 86,805 ns a byte. The emulator wakes when the last byte
    // waiting is through, to the nanosecond, so neither the end of a packet
    // nor an answer is late by a timer's millisecond; a longer stream is
    // taken every millisecond.
    constexpr std::int64_t kByte = 86'805;
    Traffic traffic(115200, {});
    EXPECT_EQ(traffic.wakeNs(0, kMs), Traffic::kNever);

    traffic.received(bytes(5, 1), 0);
    EXPECT_EQ(traffic.wakeNs(0, kMs), 5 * kByte);
    EXPECT_EQ(traffic.takeIncoming(5 * kByte).size(), 5u);

    traffic.received(bytes(1000, 1), 10 * kMs);
    EXPECT_EQ(traffic.wakeNs(10 * kMs, kMs), 11 * kMs);
    EXPECT_EQ(traffic.takeIncoming(11 * kMs).size(), 11u);
    EXPECT_EQ(traffic.wakeNs(11 * kMs, kMs), 12 * kMs);
    EXPECT_EQ(traffic.takeIncoming(10 * kMs + 999 * kByte).size(), 988u);
    EXPECT_EQ(traffic.wakeNs(10 * kMs + 999 * kByte, kMs), 10 * kMs + 1000 * kByte);

    const auto answer = bytes(1, 6);
    traffic.takeIncoming(200 * kMs);
    traffic.answered(answer.data(), answer.size(), 200 * kMs);
    EXPECT_EQ(traffic.wakeNs(200 * kMs, kMs), 200 * kMs + kByte);
    EXPECT_EQ(traffic.takeOutgoing(200 * kMs + kByte), answer);
    EXPECT_EQ(traffic.wakeNs(200 * kMs + kByte, kMs), Traffic::kNever);

    Traffic unpaced(0, {});
    unpaced.received(bytes(3, 1), 5 * kMs);
    EXPECT_LE(unpaced.wakeNs(5 * kMs, kMs), 5 * kMs);
}

TEST(EmulatorTraffic, anAnswerCountsFromWhenTheRequestWasThroughNotFromALateWakeUp)
{
    // A Read ADC request (4 bytes) at 115200 baud is through at 347 us and its
    // 3-byte answer at 608 us, whenever the loop got round to taking it: a
    // wake-up 250 us late must not hold the answer back by 250 us too. The
    // answer is never sooner than the line allows either.
    constexpr std::int64_t kByte = 86'805;
    constexpr std::int64_t kLate = 250'000;
    Traffic traffic(115200, {});
    traffic.received(bytes(4, 1), 0);
    EXPECT_EQ(traffic.takeIncoming(4 * kByte + kLate).size(), 4u);
    EXPECT_EQ(traffic.takenThroughNs(), 4 * kByte);

    const auto answer = bytes(3, 6);
    traffic.answered(answer.data(), answer.size(), traffic.takenThroughNs());
    EXPECT_EQ(traffic.wakeNs(4 * kByte + kLate, kMs), 7 * kByte);
    EXPECT_EQ(traffic.takeOutgoing(7 * kByte - 1).size(), 2u);
    EXPECT_EQ(traffic.takeOutgoing(7 * kByte).size(), 1u);

    // Taken in two parts: the time of the last byte taken so far.
    traffic.received(bytes(10, 1), 10 * kMs);
    EXPECT_EQ(traffic.takeIncoming(10 * kMs + 5 * kByte + 10).size(), 5u);
    EXPECT_EQ(traffic.takenThroughNs(), 10 * kMs + 5 * kByte);

    Traffic unpaced(0, {});
    unpaced.received(bytes(4, 1), 0);
    EXPECT_EQ(unpaced.takeIncoming(3 * kMs).size(), 4u);
    EXPECT_EQ(unpaced.takenThroughNs(), 3 * kMs);
}

TEST(EmulatorTraffic, slowHoldsEachAnswerBackForItsDelay)
{
    Traffic traffic(0, {Fault::Kind::Slow, 700});
    const auto answer = bytes(1, 6);
    traffic.answered(answer.data(), answer.size(), 10 * kMs);
    EXPECT_TRUE(traffic.takeOutgoing(709 * kMs).empty());
    EXPECT_EQ(traffic.nextDueNs(), 710 * kMs);
    EXPECT_EQ(traffic.takeOutgoing(710 * kMs), answer);
}

TEST(EmulatorTraffic, silentAnswersNothingEver)
{
    Traffic traffic(0, {Fault::Kind::Silent, 0});
    const auto answer = bytes(3, 6);
    traffic.answered(answer.data(), answer.size(), 0);
    EXPECT_TRUE(traffic.takeOutgoing(3600'000 * kMs).empty());
    EXPECT_EQ(traffic.nextDueNs(), Traffic::kNever);
}

TEST(EmulatorTraffic, garbageKeepsTheLengthAndNeverLooksLikeAStatus)
{
    Traffic traffic(0, {Fault::Kind::Garbage, 0});
    const auto answer = bytes(5000, 6);
    traffic.answered(answer.data(), answer.size(), 0);
    const auto out = traffic.takeOutgoing(0);
    ASSERT_EQ(out.size(), answer.size());
    for (const std::uint8_t b : out) {
        EXPECT_NE(b, 6);
        EXPECT_NE(b, 15);
    }
}

TEST(EmulatorTraffic, theLineReadsNoMoreThanTheInputBufferHasRoomFor)
{
    Traffic traffic(115200, {});
    EXPECT_EQ(traffic.room(), Traffic::kInputBuffer);
    traffic.received(bytes(4000, 1), 0);
    EXPECT_EQ(traffic.room(), 96u);
    traffic.received(bytes(96, 1), 0);
    EXPECT_EQ(traffic.room(), 0u);
}

TEST(EmulatorTraffic, theRateCanChangeWhileItRuns)
{
    Traffic traffic(0, {});
    traffic.setBaud(9600);
    EXPECT_EQ(traffic.baud(), 9600);
    traffic.received(bytes(10, 1), 0);
    EXPECT_EQ(traffic.takeIncoming(5 * kMs).size(), 4u);
    traffic.setBaud(0); // as fast as the PC sends: the rest at once
    EXPECT_EQ(traffic.takeIncoming(5 * kMs).size(), 6u);
}

} // namespace
} // namespace tavrel::test
