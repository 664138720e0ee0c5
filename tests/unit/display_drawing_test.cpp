// Set Pixel and the drawing primitives against the fake port: packets, log
// lines, discards, the bounds rule and the counts the write reports.
#include "commands/display/DrawCircle.h"
#include "commands/display/DrawLine.h"
#include "commands/display/DrawPolyline.h"
#include "commands/display/DrawRectangle.h"
#include "commands/display/DrawTriangle.h"
#include "commands/display/SetPixel.h"
#include "protocol/Numbers.h"

#include "FakePort.h"
#include "RecordingOperator.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavrel::test {
namespace {

using DrawRun = std::function<Outcome(CommandContext&)>;

// Takes signed 32-bit values, so the tables can hold points such as -1 or 65536 that do not fit
// the two bytes a packet has for a coordinate.
Point pt(std::int32_t x, std::int32_t y)
{
    return Point{x, y};
}

// The context is built from the port, the clock and the operator, and the port from the clock.
// Members are initialised in the order they are declared, so this order must stay.
class DisplayDrawingTest : public ::testing::Test {
protected:
    // The module acknowledges every packet.
    void answerAck()
    {
        // Runs on each write; the 6 is what the commands log as "Command Acknowledged".
        port.respond([](FakePort& p, const Bytes&) { p.feed({6}); });
    }

    VirtualClock clock;
    FakePort port{clock};
    RecordingOperator op;
    CommandContext ctx{port, clock, op};
};

// The log column leaves out the verdict line, which the loop adds, since it is the same in each
// row. With discards set, exactly one discard is expected, otherwise none.
struct SentCase {
    const char* name;
    DrawRun run;
    Bytes packet;
    std::string log; // the status window's first line
    bool discards;
};

TEST_F(DisplayDrawingTest, sendsEachPacketInOneWriteAndLogsItInItsOwnForm)
{
    // Seven is the largest number of vertices that is sent; eight are refused further down.
    const std::vector<Point> seven = {pt(0, 0),     pt(319, 0), pt(319, 239), pt(0, 239),
                                      pt(160, 120), pt(126, 1), pt(1, 126)};
    // Coordinates go out low byte first: 319 is 63 + 1 * 256, so 63, 1. The log forms differ on
    // purpose of the comparison: Set Pixel lists five of its seven bytes, some shapes end in a
    // comma, and the polyline puts a blank after each comma. The texts are compared exactly, so a
    // shared formatter would have to keep these differences.
    const std::vector<SentCase> cases = {
        {"set pixel at the far corner",
         [](CommandContext& c) { return setPixel({pt(319, 239)}, c); },
         {126, 68, 83, 63, 1, 239, 0},
         "Set Pixel: 126,68,83,63,1 : 7 bytes written",
         true},
        {"set pixel with a byte of 126 inside",
         [](CommandContext& c) { return setPixel({pt(126, 126)}, c); },
         {126, 68, 83, 126, 0, 126, 0},
         "Set Pixel: 126,68,83,126,0 : 7 bytes written",
         true},
        {"line corner to corner",
         [](CommandContext& c) {
             return drawLine({pt(0, 0), pt(319, 239)}, c);
         },
         {126, 68, 76, 0, 0, 0, 0, 63, 1, 239, 0},
         "Draw Line: 126,68,76,0,0,0,0,63,1,239,0 : 11 bytes written",
         false},
        {"triangle without options",
         [](CommandContext& c) {
             // 300 goes out as 44, 1, because 300 = 44 + 1 * 256.
             return drawTriangle({pt(1, 2), pt(300, 4), pt(5, 230)}, c);
         },
         {126, 68, 84, 0, 1, 0, 2, 0, 44, 1, 4, 0, 5, 0, 230, 0},
         "Draw Triangle: 126,68,84,0,1,0,2,0,44,1,4,0,5,0,230,0,: 16 bytes written",
         false},
        {"triangle solid and filled with the background",
         [](CommandContext& c) {
             // The two flags share the fourth byte: the first adds 1 and the second adds 2, so
             // both give 3.
             return drawTriangle({pt(1, 2), pt(3, 4), pt(5, 6), true, true}, c);
         },
         {126, 68, 84, 3, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0},
         "Draw Triangle: 126,68,84,3,1,0,2,0,3,0,4,0,5,0,6,0,: 16 bytes written",
         false},
        {"circle with the preset radius",
         [](CommandContext& c) { return drawCircle({pt(160, 120)}, c); },
         {126, 68, 67, 0, 160, 0, 120, 0, 3, 0},
         "Draw Circle: 126,68,67,0,160,0,120,0,3,0,: 10 bytes written",
         false},
        {"solid circle",
         [](CommandContext& c) {
             // A radius that is given replaces the preset 3 seen in the row above; it fills the
             // last two bytes.
             return drawCircle({pt(0, 0), 1, true, false}, c);
         },
         {126, 68, 67, 1, 0, 0, 0, 0, 1, 0},
         "Draw Circle: 126,68,67,1,0,0,0,0,1,0,: 10 bytes written",
         false},
        {"rectangle filled with the background only",
         [](CommandContext& c) {
             // The second flag alone gives 2 in the option byte.
             return drawRectangle({pt(10, 20), pt(30, 40), false, true}, c);
         },
         {126, 68, 82, 2, 10, 0, 20, 0, 30, 0, 40, 0},
         "Draw Rectangle: 126,68,82,2,10,0,20,0,30,0,40,0,: 12 bytes written",
         false},
        {"rectangle filled",
         [](CommandContext& c) {
             return drawRectangle({pt(10, 20), pt(30, 40), true, false}, c);
         },
         {126, 68, 82, 1, 10, 0, 20, 0, 30, 0, 40, 0},
         "Draw Rectangle: 126,68,82,1,10,0,20,0,30,0,40,0,: 12 bytes written",
         false},
        {"polyline of three vertices",
         [](CommandContext& c) {
             // The fourth byte is the number of vertices, and each vertex takes four more bytes: 4
             // + 3 * 4 = 16.
             return drawPolyline({{pt(10, 20), pt(100, 20), pt(50, 200)}}, c);
         },
         {126, 68, 80, 3, 10, 0, 20, 0, 100, 0, 20, 0, 50, 0, 200, 0},
         "Draw Polyline: 126, 68, 80, 3, 10, 0, 20, 0, 100, 0, 20, 0, 50, 0, 200, 0, : 16 bytes "
         "written",
         false},
        {"polyline of seven vertices",
         [seven](CommandContext& c) { return drawPolyline({seven}, c); },
         {126, 68, 80,  7, 0,   0, 0,   0, 63,  1, 0, 0, 63, 1, 239, 0,
          0,   0,  239, 0, 160, 0, 120, 0, 126, 0, 1, 0, 1,  0, 126, 0},
         "Draw Polyline: 126, 68, 80, 7, 0, 0, 0, 0, 63, 1, 0, 0, 63, 1, 239, 0, 0, 0, 239, 0, "
         "160, 0, 120, 0, 126, 0, 1, 0, 1, 0, 126, 0, : 32 bytes written",
         false},
    };
    // Each row has its own clock, port and operator in place of the fixture's, so the counts of
    // writes and discards below belong to one command.
    for (const SentCase& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualClock clk;
        FakePort p(clk);
        RecordingOperator o;
        p.respond([](FakePort& fp, const Bytes&) { fp.feed({6}); });
        CommandContext cx{p, clk, o};
        EXPECT_EQ(c.run(cx), Outcome::Done);
        // The packet must leave in one piece. The assertion also guards the index on the next
        // line.
        ASSERT_EQ(p.writes().size(), 1u);
        EXPECT_EQ(p.writes()[0].bytes, c.packet);
        EXPECT_EQ(o.status(), c.log + "\r\n> Command Acknowledged");
        EXPECT_EQ(p.discards(), c.discards ? 1 : 0);
        // A command that succeeds shows no message box.
        EXPECT_TRUE(o.events.empty());
    }
}

TEST_F(DisplayDrawingTest, radiusIsNeitherCheckedNorSaturatedBeyondItsLowSixteenBits)
{
    struct Case {
        std::string text;
        Bytes bytes;
    };
    // Only the low sixteen bits are sent, low byte first: 70000 - 65536 = 4464 = 17 * 256 + 112,
    // so 112, 17. Saturation happens earlier, in textToLong: 2147483647 ends in sixteen one bits
    // and gives 255, 255, while -2147483648 ends in sixteen zero bits and gives 0, 0. Text without
    // a leading number counts as 0.
    const std::vector<Case> cases = {
        {"70000", {112, 17}},     {"-1", {255, 255}},
        {"65536", {0, 0}},        {"99999999999", {255, 255}}, // saturates at 2147483647 first
        {"-99999999999", {0, 0}},                              // and at -2147483648
        {" 7abc", {7, 0}},        {"abc", {0, 0}},
    };
    answerAck();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The port is shared by the rows, so a new write is recognised by the count going up by
        // one.
        const std::size_t before = port.writes().size();
        EXPECT_EQ(drawCircle({pt(319, 239), textToLong(c.text)}, ctx), Outcome::Done);
        ASSERT_EQ(port.writes().size(), before + 1);
        const Bytes& sent = port.writes().back().bytes;
        // The radius is the end of the circle packet, after the centre.
        EXPECT_EQ(Bytes(sent.end() - 2, sent.end()), c.bytes);
    }
}

TEST_F(DisplayDrawingTest, anyPointOffTheScreenIsRefusedBeforeAnythingIsSent)
{
    // The screen runs from 0 to 319 and from 0 to 239. The low sixteen bits of 65536 are 0, so a
    // check made after cutting the value down to packet size would let that point through; the
    // full value has to be checked. The shapes have their bad point in different places, which
    // shows that checking the first point is not enough.
    const std::vector<std::pair<const char*, DrawRun>> cases = {
        {"pixel x 320", [](CommandContext& c) { return setPixel({pt(320, 0)}, c); }},
        {"pixel y 240", [](CommandContext& c) { return setPixel({pt(0, 240)}, c); }},
        {"pixel x -1", [](CommandContext& c) { return setPixel({pt(-1, 0)}, c); }},
        {"pixel y -1", [](CommandContext& c) { return setPixel({pt(0, -1)}, c); }},
        {"pixel x wraps to 0 in sixteen bits",
         [](CommandContext& c) { return setPixel({pt(65536, 0)}, c); }},
        {"pixel x saturated",
         [](CommandContext& c) { return setPixel({pt(textToLong("9999999999"), 0)}, c); }},
        {"line second point",
         [](CommandContext& c) {
             return drawLine({pt(0, 0), pt(320, 0)}, c);
         }},
        {"triangle third point",
         [](CommandContext& c) {
             return drawTriangle({pt(0, 0), pt(1, 1), pt(2, 240)}, c);
         }},
        {"circle centre", [](CommandContext& c) { return drawCircle({pt(-5, 10)}, c); }},
        {"rectangle first corner",
         [](CommandContext& c) {
             return drawRectangle({pt(400, 0), pt(1, 1)}, c);
         }},
        {"polyline seventh vertex",
         [](CommandContext& c) {
             // Seven vertices are an allowed number, so the refusal here comes from the last point
             // alone.
             return drawPolyline(
                 {{pt(0, 0), pt(1, 1), pt(2, 2), pt(3, 3), pt(4, 4), pt(5, 5), pt(500, 0)}}, c);
         }},
    };
    answerAck();
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        // The operator is shared by the rows; without this the box of the row before would still
        // be in the list.
        op.events.clear();
        op.setStatus("before");
        std::string statusWhileBoxOpen;
        // Set anew on each pass because it refers to a variable of that pass. It copies the status
        // while the box is open, which cannot be seen any more once the command has returned.
        op.onMessage = [this, &statusWhileBoxOpen] { statusWhileBoxOpen = op.status(); };
        EXPECT_EQ(run(ctx), Outcome::Refused);
        EXPECT_TRUE(port.writes().empty());
        EXPECT_EQ(port.discards(), 0);
        // The title names Set Pixel whichever command refused the point.
        EXPECT_EQ(op.events,
                  std::vector<std::string>{"message[Set Pixel Error]: Pixel out of bounds!"});
        EXPECT_EQ(statusWhileBoxOpen, "before"); // the status text changes after the box closes
        EXPECT_EQ(op.status(), "Set pixel bounds error.");
    }
}

TEST_F(DisplayDrawingTest, theLogShowsTheCountTheWriteReported)
{
    // The port takes only 4 of the 11 bytes. The log still lists the whole packet, so the count is
    // the only sign of the short write.
    port.limitWrites(4);
    // The answer can wait in the port before the command starts, because Draw Line discards
    // nothing; Set Pixel would drop it.
    port.feed({15});
    EXPECT_EQ(drawLine({pt(0, 0), pt(1, 1)}, ctx), Outcome::Failed);
    EXPECT_EQ(op.status(),
              "Draw Line: 126,68,76,0,0,0,0,1,0,1,0 : 4 bytes written\r\n> Command Error");
}

TEST_F(DisplayDrawingTest, withoutAPortTheLogShowsNothingWrittenAndNoResponseAtOnce)
{
    NoPort none;
    // The clock and the operator stay the fixture's, so the time of both commands adds up in the
    // check at the end.
    CommandContext noPort{none, clock, op};
    EXPECT_EQ(drawPolyline({{pt(1, 2), pt(3, 4), pt(5, 6)}}, noPort), Outcome::Failed);
    EXPECT_EQ(op.status(), "Draw Polyline: 126, 68, 80, 3, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, "
                           ": 0 bytes written\r\n> No response!");
    EXPECT_EQ(setPixel({pt(5, 6)}, noPort), Outcome::Failed);
    EXPECT_EQ(op.status(), "Set Pixel: 126,68,83,5,0 : 0 bytes written\r\n> No response!");
    EXPECT_EQ(clock.nowMs(), 20); // only the two 10 ms pauses before the reads
}

TEST_F(DisplayDrawingTest, aPolylineOfTooFewOrTooManyVerticesIsNotSent)
{
    // Two and eight lie just outside the numbers that are sent, three to seven.
    EXPECT_EQ(drawPolyline({{pt(1, 2), pt(3, 4)}}, ctx), Outcome::Refused);
    EXPECT_EQ(drawPolyline({std::vector<Point>(8)}, ctx), Outcome::Refused);
    EXPECT_TRUE(port.writes().empty());
}

TEST_F(DisplayDrawingTest, setPixelDropsALateStatusByteBeforeSendingButDrawLineTakesIt)
{
    port.feed({15}); // left over from an earlier command
    // The true answer to each packet is 6, so a failure below can only come from the leftover 15.
    port.respond([](FakePort& p, const Bytes&) { p.feed({6}, 5); });
    EXPECT_EQ(setPixel({pt(1, 1)}, ctx), Outcome::Done);
    port.feed({15});
    // The old 15 is read as the answer to this packet, so the command fails although the module
    // acknowledges it.
    EXPECT_EQ(drawLine({pt(0, 0), pt(1, 1)}, ctx), Outcome::Failed);
    EXPECT_NE(op.status().find("> Command Error"), std::string::npos);
}

} // namespace
} // namespace tavrel::test
