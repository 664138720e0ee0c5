// A network port whose far end took the bytes of the run's first command for
// a while and then died closed the line (exit 4); it was not in use.

#include "EmulatorProcess.h"
#include "RunProgram.h"
#include "ScratchFolder.h"
#include "image/Bmp.h"
#include "serial/Port.h"

#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

// A paced emulator over TCP takes 20000 bytes of a picture (1.7 s at 115200)
// and hangs up in its middle, in the run's first command.
TEST(NetworkFirstCommandE2E, aFarEndThatDiesAfterTakingBytesClosedTheLineAndWasNotInUse)
{
    EmulatorProcess emu(EmulatorProcess::Options()
                            .overTcp()
                            .paced(115200)
                            .fault("hangup-after=20000")
                            .withoutPort());
    ASSERT_TRUE(emu.ready()) << emu.error();
    ScratchFolder folder("tavrel-firstcmd-");
    RgbImage red(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            red.setPixel(x, y, {255, 0, 0});
    const std::string picture = folder.file("red.bmp");
    ASSERT_TRUE(writeBmpFile(picture, red, 24).ok());
    const ProgramResult r = runProgram(
        TAVREL_CLI, {"--port", "socket://" + emu.ptyPath(), "display-image", picture}, {}, 30000);
    EXPECT_EQ(r.exitStatus, 4) << r.out << r.err;
    EXPECT_NE(r.out.find(kClosedAtFarEnd), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(kPortInUse), std::string::npos) << r.out;
}

} // namespace
} // namespace tavrel::test
