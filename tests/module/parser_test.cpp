/*
 * Checks how a byte stream is cut into packets, whatever the pieces it arrives in. Tests send
 * whole, split, unknown, overlong and unfinished packets through ModuleHarness, move its clock
 * where silence matters, and look at the answers and the screen. Many of them end with a plain
 * valid packet, because a parser left in the wrong state would show only there. Image packets are
 * special in that pixel bytes follow the head and the 6 comes after the last of them.
 */
#include "ModuleHarness.h"

#include <gmock/gmock.h>

namespace tavrel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const Bytes kAck = {6};
const Bytes kNak = {15};

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Builds the head alone. For format 16 or 24 the caller must send w x h pixels of 2 or 3 bytes
// after it.
Bytes imageHead(int x, int y, int w, int h, int format)
{
    Bytes b = {126, 68, 73};
    for (int v : {x, y, w, h})
        put16(b, v);
    b.push_back(static_cast<std::uint8_t>(format));
    return b;
}

// A session with every kind of packet, noise between them and an unknown operation.
Bytes mixedSession()
{
    // The value 126, which starts a packet, also appears here as a coordinate and must be taken as
    // data there. The two images are followed by 3 x 2 x 3 = 18 and 2 x 2 x 2 = 8 pixel bytes. The
    // two answers of 15 expected from this session belong to 126, 90 and 126, 71, 63; the 7 after
    // the first is skipped as noise.
    return concat({
        {1, 2, 3},
        {126, 71, 66, 0, 0, 128},
        {126, 71, 70, 255, 255, 0},
        {126, 71, 69},
        {126, 68, 83, 126, 0, 126, 0},
        {126, 68, 76, 0, 0, 0, 0, 100, 0, 50, 0},
        {126, 68, 84, 1, 10, 0, 10, 0, 60, 0, 10, 0, 30, 0, 60, 0},
        {126, 68, 67, 2, 200, 0, 100, 0, 20, 0},
        {126, 68, 82, 0, 255, 255, 255, 255, 10, 0, 10, 0},
        {126, 68, 80, 3, 10, 0, 20, 0, 100, 0, 20, 0, 50, 0, 200, 0},
        {126, 84, 67, 0, 10, 0, 20, 0, 82},
        {126, 84, 83, 13, 1, 0, 2, 0, 'H', 'i', 13, 10, '!', 0},
        {126, 90, 7},
        imageHead(300, 230, 3, 2, 24),
        Bytes(18, 200),
        imageHead(-1, -1, 2, 2, 16),
        {0, 248, 224, 7, 31, 0, 255, 255},
        {126, 71, 82, 126, 0, 126, 0},
        {126, 71, 73, 1},
        {126, 65, 71},
        {126, 71, 63},
    });
}

// The same session goes to two modules, once in one piece and once byte by byte, and must give
// equal answers and equal screens.
TEST(Parser, OneByteAtATimeGivesWhatOnePieceGives)
{
    const Bytes session = mixedSession();
    ModuleHarness whole;
    ModuleHarness single;
    const Bytes wholeAnswers = whole.send(session);
    Bytes singleAnswers;
    for (std::uint8_t b : session) {
        const Bytes a = single.send({b});
        singleAnswers.insert(singleAnswers.end(), a.begin(), a.end());
    }
    EXPECT_EQ(singleAnswers, wholeAnswers);
    // ASSERT ends the test at the first differing pixel instead of reporting up to 76800 of them.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(single.module.screen().pixel(x, y), whole.module.screen().pixel(x, y))
                << x << "," << y;
    // 16 packets answered 6, one unknown answered 15, the colour, identity and pin answers.
    EXPECT_EQ(std::count(wholeAnswers.begin(), wholeAnswers.end(), 15), 2);
    EXPECT_EQ(whole.module.screen().pixel(126, 126), 0xFFE0); // argument bytes 126 are data
}

// The first 71, 69 has no 126 before it and is skipped, so only the second one is answered.
TEST(Parser, BytesOutsideAPacketAreSkipped)
{
    ModuleHarness h;
    EXPECT_EQ(h.send({0, 6, 15, 255, 71, 69, 126, 71, 69}), kAck);
}

struct UnknownCase {
    const char* name;
    Bytes bytes;
};

// Each case must give exactly one 15, sent without waiting for more bytes: 126, 'Z' is refused on
// its second byte. Letters are told apart by case. In 126, 126 the second byte is used up as a
// group and does not start a new packet.
class UnknownCommands : public ::testing::TestWithParam<UnknownCase> {};

TEST_P(UnknownCommands, AreAnsweredFifteenAndTheNextPacketIsRead)
{
    ModuleHarness h;
    EXPECT_EQ(h.send(GetParam().bytes), kNak);
    EXPECT_EQ(h.send({126, 68, 83, 1, 0, 1, 0}), kAck);
    EXPECT_TRUE(h.lit(1, 1));
}

INSTANTIATE_TEST_SUITE_P(Parser, UnknownCommands,
                         ::testing::Values(UnknownCase{"unknownGroup", {126, 'Z'}},
                                           UnknownCase{"lowerCaseGroup", {126, 'g', 'E'}},
                                           UnknownCase{"unknownDrawing", {126, 'D', 'Z'}},
                                           UnknownCase{"unknownGeneral", {126, 'G', 'e'}},
                                           UnknownCase{"unknownCard", {126, 'S', 'x'}},
                                           UnknownCase{"unknownAuxiliary", {126, 'A', 't'}},
                                           UnknownCase{"startByteAsGroup", {126, 126}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Silence of exactly 1000 ms is enough to drop the packet, while 999 ms in the next test is not.
// The late 7, 0 then lies outside any packet and is skipped without an answer.
TEST(Parser, APacketWhoseBytesStopForASecondIsDropped)
{
    ModuleHarness h;
    EXPECT_THAT(h.send({126, 68, 83, 5, 0}), IsEmpty());
    h.wait(1000);
    EXPECT_THAT(h.send({7, 0}), IsEmpty());
    EXPECT_EQ(h.litCount(), 0);
    EXPECT_EQ(h.send({126, 68, 83, 5, 0, 7, 0}), kAck);
    EXPECT_TRUE(h.lit(5, 7));
}

TEST(Parser, APauseShorterThanASecondKeepsThePacket)
{
    ModuleHarness h;
    h.send({126, 68, 83, 5, 0});
    h.wait(999);
    EXPECT_EQ(h.send({7, 0}), kAck);
    EXPECT_TRUE(h.lit(5, 7));
}

// The age of an unfinished packet has to be checked when bytes arrive too, or the late 7, 0 would
// complete it.
TEST(Parser, SilenceIsNoticedEvenWithoutATick)
{
    ModuleHarness h;
    h.send({126, 68, 83, 5, 0});
    h.nowMs += 1500; // the next bytes come late, with no tick between
    EXPECT_THAT(h.send({7, 0}), IsEmpty());
    EXPECT_EQ(h.send({126, 71, 69}), kAck);
}

// The 15 comes before any closing 0 has been sent, and the rest of the text must not add further
// answers. The 0 in the next send ends the text, and the command right behind it is read normally.
TEST(Parser, AnOverlongTextIsRefusedAndReadingGoesOn)
{
    ModuleHarness h;
    Bytes text = {126, 84, 83, 1, 0, 0, 0, 0};
    text.resize(text.size() + 2000, 'A');
    const Bytes answers = h.send(text);
    EXPECT_THAT(answers, ElementsAre(15));
    EXPECT_EQ(h.send({0, 126, 71, 69}), kAck);
}

TEST(Parser, ImageStreamIsDrawnClippedAndAnsweredAfterTheLastPixel)
{
    ModuleHarness h;
    EXPECT_THAT(h.send(imageHead(318, 238, 3, 3, 16)), IsEmpty());
    Bytes pixels;
    for (int i = 0; i < 9; ++i)
        pixels.insert(pixels.end(), {0, 248}); // red
    // 17 of the 18 pixel bytes. Only four of the nine pixels fit on the screen, but the bytes of
    // the clipped ones still have to arrive before the 6.
    EXPECT_THAT(h.send(Bytes(pixels.begin(), pixels.end() - 1)), IsEmpty());
    EXPECT_EQ(h.send({248}), kAck);
    EXPECT_EQ(h.module.screen().pixel(318, 238), 0xF800);
    EXPECT_EQ(h.module.screen().pixel(319, 239), 0xF800);
    EXPECT_EQ(h.module.screen().pixel(317, 238), 0);
}

// Five, six and five bits are kept: 128 / 4 = 32 in green gives 0xFC00, and 8, 4, 8 are the
// smallest values that still leave 1 in each colour, 0x0821.
TEST(Parser, ImageStreamInTwentyFourBitsKeepsTheTopBits)
{
    ModuleHarness h;
    h.send(imageHead(0, 0, 2, 1, 24));
    EXPECT_EQ(h.send({255, 128, 0, 8, 4, 8}), kAck);
    EXPECT_EQ(h.module.screen().pixel(0, 0), 0xFC00);
    EXPECT_EQ(h.module.screen().pixel(1, 0), 0x0821);
}

// The refusal ends the packet at its head. If pixels were awaited, the next command would be
// swallowed as image data.
TEST(Parser, ImageOfAnotherFormatIsRefusedWithoutReadingPixels)
{
    ModuleHarness h;
    EXPECT_EQ(h.send(imageHead(0, 0, 2, 2, 8)), kNak);
    EXPECT_EQ(h.send({126, 71, 69}), kAck);
}

// A width of 0 means no pixel bytes will come, so the head itself has to bring the answer.
TEST(Parser, EmptyImageIsAnsweredAtOnce)
{
    ModuleHarness h;
    EXPECT_EQ(h.send(imageHead(0, 0, 0, 5, 16)), kAck);
}

// The image needs 10 x 10 x 2 = 200 bytes and gets 20. Giving up sends neither 6 nor 15.
TEST(Parser, ShortImageStreamTimesOutSilently)
{
    ModuleHarness h;
    h.send(imageHead(0, 0, 10, 10, 16));
    h.send(Bytes(20, 255));
    h.wait(1000);
    EXPECT_THAT(h.answers, IsEmpty());
    EXPECT_EQ(h.send({126, 71, 69}), kAck);
    EXPECT_EQ(h.litCount(), 0);
}

// The harness is built with true here. Commands that normally return data answer a bare 15, and
// the image is refused at its head.
TEST(Parser, FaultModeAnswersEveryCommandFifteenAndDoesNothing)
{
    ModuleHarness h(true);
    EXPECT_EQ(h.send({126, 68, 83, 1, 0, 1, 0}), kNak);
    EXPECT_EQ(h.send(imageHead(0, 0, 1, 1, 16)), kNak);
    EXPECT_EQ(h.send({126, 71, 73, 1}), kNak);
    EXPECT_EQ(h.send({126, 65, 71}), kNak);
    EXPECT_EQ(h.litCount(), 0);
    EXPECT_EQ(h.module.dac(0), 255);
}

TEST(Parser, ChangesAreReportedOncePerFeed)
{
    ModuleHarness h;
    int changes = 0;
    h.module.onChange = [&] { ++changes; };
    // Two pixels in one send make one report, so onChange tells that something changed, not how
    // much.
    h.send({126, 68, 83, 1, 0, 1, 0, 126, 68, 83, 2, 0, 2, 0});
    EXPECT_EQ(changes, 1);
    h.send({126, 71, 82, 1, 0, 1, 0}); // reading changes nothing
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace tavrel::test
