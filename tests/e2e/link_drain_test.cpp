// drain() on the local link counts what the emulator has not read: with the
// emulator pacing at the line's rate, a long write waits in the kernel until
// the module has taken it.

#include "EmulatorProcess.h"
#include "emulatorlink/EmulatorPort.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;

TEST(LinkDrainE2E, drainReturnsOnceThePacedEmulatorHasReadEverything)
{
    std::string folder = (fs::temp_directory_path() / "tavrel-drain-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string address = folder + "/link";
    std::string error;
    std::unique_ptr<ChildProcess> child = ChildProcess::start(
        emulatorProgram(), {"--local", address, "--line-rate", "--new-card", "--headless"}, error);
    ASSERT_NE(child, nullptr) << error;
    std::string line;
    ASSERT_TRUE(child->readFirstLine(5000, line, error)) << error;

    LinkSocket::Result r = LinkSocket::connect(address, 115200, 3000);
    ASSERT_EQ(r.status, LinkSocket::Status::Connected) << r.cause;
    const LinkSocket* link = r.socket.get();
    SteadyClock clock;
    EmulatorPort port(std::move(r.socket), clock);
    // 12,000 bytes that start no packet: at 115200 baud the emulator's 4 KiB
    // buffer takes a third at once and the rest over about 0.7 s.
    const Bytes filler(12000, 0);
    ASSERT_EQ(port.write(filler.data(), static_cast<int>(filler.size())), 12000);
    EXPECT_GT(link->unsentBytes(), 0);
    EXPECT_TRUE(port.drain());
    EXPECT_EQ(link->unsentBytes(), 0);
    // Everything is with the module now: a command is answered at once.
    const Bytes clear{126, 71, 69};
    ASSERT_EQ(port.write(clear.data(), 3), 3);
    std::uint8_t answer = 0;
    EXPECT_EQ(port.read(&answer, 1), 1);
    EXPECT_EQ(answer, 6);
    child.reset();
    fs::remove_all(folder);
}

} // namespace
} // namespace tavrel::test
