// tavrel-emulator --trace: what the module saw, in the console's trace format.
#include "EmulatorProcess.h"
#include "ScratchFolder.h"
#include "commands/display/ClearScreen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavrel::test {
namespace {

TEST(EmulatorTraceE2E, recordsThePacketItReceivedAndTheStatusItSent)
{
    ScratchFolder folder("tavrel-trace-");
    const std::string trace = (folder.path() / "module.trace").string();
    {
        // The inner scope ends the emulator before the trace is read, so the file is no longer
        // being written.
        EmulatorProcess emu(EmulatorProcess::Options().args({"--trace", trace}));
        ASSERT_TRUE(emu.ready()) << emu.error();
        EXPECT_EQ(clearScreen(emu.ctx()), Outcome::Done);
    }
    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    const std::string lines = text.str();
    // The directions are the console's: TX is the Clear Screen packet the module received, RX the
    // 06 it answered. 7E 47 45 is the same packet as "~GE" in the text column checked below.
    const auto tx = lines.find(" TX 7E 47 45 ");
    const auto rx = lines.find(" RX 06 ");
    ASSERT_NE(tx, std::string::npos) << lines;
    ASSERT_NE(rx, std::string::npos) << lines;
    EXPECT_LT(tx, rx);
    EXPECT_EQ(lines.rfind("+", 0), 0u);
    EXPECT_NE(lines.find("|~GE|"), std::string::npos);
}

} // namespace
} // namespace tavrel::test
