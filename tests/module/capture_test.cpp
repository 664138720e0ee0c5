// Screen capture against the module in software on a virtual clock: the
// console's own procedure talks to the module through a fake port, so the
// module's 35 s of writing pass at once.

#include "ModuleHarness.h"

#include "FakePort.h"
#include "RecordingOperator.h"
#include "ScratchFolder.h"
#include "commands/sd/CaptureScreen.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrel::test {
namespace {

class StoppingOperator : public RecordingOperator {
public:
    bool stopRequested() override { return stopAt >= 0 && ++asked > stopAt; }
    void showActivity(const std::string& text) override { activities.push_back(text); }
    std::vector<std::string> activities;
    int stopAt = -1; // stop at this question (counted from 0), -1 never
    int asked = 0;
};

class CaptureTest : public ::testing::Test {
protected:
    void start(std::int64_t printMs)
    {
        ModuleConfig config;
        config.sdFolder = card.card().string();
        config.printScreenMs = printMs;
        module = std::make_unique<Module>(config);
        module->setSink(
            [this](const std::uint8_t* data, std::size_t n) { port.feed(Bytes(data, data + n)); });
        port.respond([this](FakePort&, const Bytes& bytes) {
            module->feed(bytes.data(), bytes.size(), clock.nowMs());
        });
        // A white screen with a red line: something to tell the pixels apart.
        const Bytes drawing[] = {{126, 71, 66, 255, 255, 255},
                                 {126, 71, 69},
                                 {126, 71, 70, 255, 0, 0},
                                 {126, 68, 76, 0, 0, 100, 0, 63, 1, 100, 0}};
        for (const Bytes& packet : drawing)
            module->feed(packet.data(), packet.size(), 0);
    }
    Capture capture()
    {
        CommandContext ctx{port, clock, op};
        return captureScreen({folder.path().string()}, ctx);
    }

    CardFolder card;
    ScratchFolder folder;
    VirtualClock clock;
    FakePort port{clock};
    StoppingOperator op;
    std::unique_ptr<Module> module;
};

TEST_F(CaptureTest, WaitsForTheModuleToWriteTheWholeFileAndGivesItsPixels)
{
    start(35000);
    card.put("SCRN0000.BMP", {1, 2, 3});
    const Capture shot = capture();
    ASSERT_EQ(shot.outcome, Outcome::Done) << op.status();
    EXPECT_EQ(shot.cardName, "SCRN0001.BMP") << "a name already on the card is not taken";
    // The half minute of waiting says what for; the end says what came.
    const std::string waiting = "Waiting for the module to write SCRN0001.BMP... ";
    ASSERT_FALSE(op.activities.empty());
    EXPECT_EQ(op.activities.front(), waiting + "0 of 230,454 bytes");
    EXPECT_NE(
        std::find(op.activities.begin(), op.activities.end(), waiting + "230,454 of 230,454 bytes"),
        op.activities.end());
    EXPECT_EQ(op.status(), "Screen captured from SCRN0001.BMP.");
    EXPECT_GE(clock.nowMs(), 35000);
    EXPECT_LT(clock.nowMs(), 40000);
    ASSERT_TRUE(shot.picture);
    int differing = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const Rgb p = shot.picture->pixel(x, y);
            const std::uint32_t want = module->screen().rgb888(x, y);
            differing +=
                (std::uint32_t{p.red} << 16 | std::uint32_t{p.green} << 8 | p.blue) != want;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(shot.picture->pixel(100, 100).red, 255);
    EXPECT_EQ(shot.picture->pixel(100, 100).green, 0) << "the red line is on the picture";
    EXPECT_TRUE(std::filesystem::exists(card.card() / "SCRN0001.BMP"))
        << "erasing is offered later";
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "the fetched copy is removed";
    // The bar follows the file's growth: it rises to 100, and never falls.
    std::vector<int> positions;
    for (const std::string& e : op.events)
        if (e.rfind("progress ", 0) == 0 && e != "progress shown" && e != "progress hidden")
            positions.push_back(std::stoi(e.substr(9)));
    // The wait's positions come first, up to 100; the Get File's own follow.
    const auto full = std::find(positions.begin(), positions.end(), 100);
    ASSERT_NE(full, positions.end());
    EXPECT_GT(full - positions.begin(), 10);
    EXPECT_TRUE(std::is_sorted(positions.begin(), full + 1));
    EXPECT_EQ(std::count(op.events.begin(), op.events.end(), "message: File receive complete."), 0);
}

TEST_F(CaptureTest, AModuleThatNeverFinishesEndsTheWaitAtItsBound)
{
    start(600000);
    const Capture shot = capture();
    EXPECT_EQ(shot.outcome, Outcome::Failed);
    EXPECT_EQ(shot.cardName, "SCRN0000.BMP");
    EXPECT_FALSE(shot.picture);
    EXPECT_GE(clock.nowMs(), 120000);
    EXPECT_LT(clock.nowMs(), 125000);
    EXPECT_EQ(op.events.back(), "message: The module did not finish writing SCRN0000.BMP.");
}

TEST_F(CaptureTest, StopEndsTheWait)
{
    start(35000);
    op.stopAt = 3;
    const Capture shot = capture();
    EXPECT_EQ(shot.outcome, Outcome::Stopped);
    EXPECT_FALSE(shot.picture);
    EXPECT_LT(clock.nowMs(), 35000);
    EXPECT_EQ(op.status(), "Screen capture stopped by the operator.");
}

TEST_F(CaptureTest, AModuleThatRefusesThePrintEndsTheCapture)
{
    start(35000);
    std::filesystem::remove_all(card.card()); // no card: the module answers 15
    const Capture shot = capture();
    EXPECT_EQ(shot.outcome, Outcome::Failed);
    EXPECT_FALSE(shot.picture);
    EXPECT_LT(clock.nowMs(), 5000) << "no wait for a file that will not come";
}

} // namespace
} // namespace tavrel::test
