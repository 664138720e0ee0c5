// The emulator's line shaping on a virtual clock: pacing to the line rate and
// the fault modes that bend the module's answers.

#include "lines/LineConditions.h"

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
    LineConditions line(0, {});
    line.received(bytes(5000, 1), 0);
    EXPECT_EQ(line.takeIncoming(0).size(), 5000u);
    const auto answer = bytes(3, 6);
    line.answered(answer.data(), answer.size(), 0);
    EXPECT_EQ(line.takeOutgoing(0), answer);
    EXPECT_EQ(line.nextDueNs(), LineConditions::kNever);
}

TEST(EmulatorTraffic, atNineThousandSixHundredBaudABytetakesTenBitTimes)
{
    // 10 bits at 9600 baud: 1.0417 ms a byte, in both directions.
    LineConditions line(9600, {});
    line.received(bytes(10, 1), 0);
    EXPECT_TRUE(line.takeIncoming(1 * kMs).empty());
    EXPECT_EQ(line.nextDueNs(), 1'041'666);
    EXPECT_EQ(line.takeIncoming(1'041'666).size(), 1u);
    EXPECT_EQ(line.takeIncoming(5 * kMs).size(), 3u);
    EXPECT_EQ(line.takeIncoming(11 * kMs).size(), 6u);

    // A line that was idle gives no credit for the time it stood still.
    line.received(bytes(2, 1), 1000 * kMs);
    EXPECT_TRUE(line.takeIncoming(1000 * kMs + kMs).empty());
    EXPECT_EQ(line.takeIncoming(1000 * kMs + 3 * kMs).size(), 2u);

    const auto answer = bytes(4, 6);
    line.answered(answer.data(), answer.size(), 2000 * kMs);
    EXPECT_EQ(line.takeOutgoing(2000 * kMs + 2 * kMs).size(), 1u);
    EXPECT_EQ(line.takeOutgoing(2000 * kMs + 5 * kMs).size(), 3u);
}

TEST(EmulatorTraffic, aPacedLineStopsTakingInputWhenItsBufferIsFull)
{
    // 115200 baud: 86.8 us a byte. The console's writes must wait as on a
    // real port, not all land at once and leave the answer seconds behind.
    LineConditions line(115200, {});
    line.received(bytes(4095, 1), 0);
    EXPECT_TRUE(line.wantsInput());
    line.received(bytes(1, 1), 0);
    EXPECT_FALSE(line.wantsInput());
    EXPECT_EQ(line.takeIncoming(10 * kMs).size(), 115u);
    EXPECT_TRUE(line.wantsInput());

    LineConditions unpaced(0, {});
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
    LineConditions line(115200, {});
    EXPECT_EQ(line.wakeNs(0, kMs), LineConditions::kNever);

    line.received(bytes(5, 1), 0);
    EXPECT_EQ(line.wakeNs(0, kMs), 5 * kByte);
    EXPECT_EQ(line.takeIncoming(5 * kByte).size(), 5u);

    line.received(bytes(1000, 1), 10 * kMs);
    EXPECT_EQ(line.wakeNs(10 * kMs, kMs), 11 * kMs);
    EXPECT_EQ(line.takeIncoming(11 * kMs).size(), 11u);
    EXPECT_EQ(line.wakeNs(11 * kMs, kMs), 12 * kMs);
    EXPECT_EQ(line.takeIncoming(10 * kMs + 999 * kByte).size(), 988u);
    EXPECT_EQ(line.wakeNs(10 * kMs + 999 * kByte, kMs), 10 * kMs + 1000 * kByte);

    const auto answer = bytes(1, 6);
    line.takeIncoming(200 * kMs);
    line.answered(answer.data(), answer.size(), 200 * kMs);
    EXPECT_EQ(line.wakeNs(200 * kMs, kMs), 200 * kMs + kByte);
    EXPECT_EQ(line.takeOutgoing(200 * kMs + kByte), answer);
    EXPECT_EQ(line.wakeNs(200 * kMs + kByte, kMs), LineConditions::kNever);

    LineConditions unpaced(0, {});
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
    LineConditions line(115200, {});
    line.received(bytes(4, 1), 0);
    EXPECT_EQ(line.takeIncoming(4 * kByte + kLate).size(), 4u);
    EXPECT_EQ(line.takenThroughNs(), 4 * kByte);

    const auto answer = bytes(3, 6);
    line.answered(answer.data(), answer.size(), line.takenThroughNs());
    EXPECT_EQ(line.wakeNs(4 * kByte + kLate, kMs), 7 * kByte);
    EXPECT_EQ(line.takeOutgoing(7 * kByte - 1).size(), 2u);
    EXPECT_EQ(line.takeOutgoing(7 * kByte).size(), 1u);

    // Taken in two parts: the time of the last byte taken so far.
    line.received(bytes(10, 1), 10 * kMs);
    EXPECT_EQ(line.takeIncoming(10 * kMs + 5 * kByte + 10).size(), 5u);
    EXPECT_EQ(line.takenThroughNs(), 10 * kMs + 5 * kByte);

    LineConditions unpaced(0, {});
    unpaced.received(bytes(4, 1), 0);
    EXPECT_EQ(unpaced.takeIncoming(3 * kMs).size(), 4u);
    EXPECT_EQ(unpaced.takenThroughNs(), 3 * kMs);
}

TEST(EmulatorTraffic, slowHoldsEachAnswerBackForItsDelay)
{
    LineConditions line(0, {Fault::Kind::Slow, 700});
    const auto answer = bytes(1, 6);
    line.answered(answer.data(), answer.size(), 10 * kMs);
    EXPECT_TRUE(line.takeOutgoing(709 * kMs).empty());
    EXPECT_EQ(line.nextDueNs(), 710 * kMs);
    EXPECT_EQ(line.takeOutgoing(710 * kMs), answer);
}

TEST(EmulatorTraffic, silentAnswersNothingEver)
{
    LineConditions line(0, {Fault::Kind::Silent, 0});
    const auto answer = bytes(3, 6);
    line.answered(answer.data(), answer.size(), 0);
    EXPECT_TRUE(line.takeOutgoing(3600'000 * kMs).empty());
    EXPECT_EQ(line.nextDueNs(), LineConditions::kNever);
}

TEST(EmulatorTraffic, garbageKeepsTheLengthAndNeverLooksLikeAStatus)
{
    LineConditions line(0, {Fault::Kind::Garbage, 0});
    const auto answer = bytes(5000, 6);
    line.answered(answer.data(), answer.size(), 0);
    const auto out = line.takeOutgoing(0);
    ASSERT_EQ(out.size(), answer.size());
    for (const std::uint8_t b : out) {
        EXPECT_NE(b, 6);
        EXPECT_NE(b, 15);
    }
}

TEST(EmulatorTraffic, theLineReadsNoMoreThanTheInputBufferHasRoomFor)
{
    LineConditions line(115200, {});
    EXPECT_EQ(line.room(), LineConditions::kInputBuffer);
    line.received(bytes(4000, 1), 0);
    EXPECT_EQ(line.room(), 96u);
    line.received(bytes(96, 1), 0);
    EXPECT_EQ(line.room(), 0u);
}

TEST(EmulatorTraffic, theRateCanChangeWhileItRuns)
{
    LineConditions line(0, {});
    line.setBaud(9600);
    EXPECT_EQ(line.baud(), 9600);
    line.received(bytes(10, 1), 0);
    EXPECT_EQ(line.takeIncoming(5 * kMs).size(), 4u);
    line.setBaud(0); // as fast as the PC sends: the rest at once
    EXPECT_EQ(line.takeIncoming(5 * kMs).size(), 6u);
}

} // namespace
} // namespace tavrel::test
