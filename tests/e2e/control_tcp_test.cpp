// The emulator's control desk over TCP (--control-tcp), reached by tavrel-cli
// --control HOST:PORT with a copy of the secret file: without the secret
// nothing changes; with it, emulator-set moves what the module's adc reads.

#include "EmulatorProcess.h"
#include "RunProgram.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace tavrel::test {
namespace {

struct RemoteDeskRig {
    ScratchFolder folder{"tavrel-control-tcp-"};
    std::string secret = folder.file("desk.secret");
    EmulatorProcess emu{EmulatorProcess::Options().overTcp().withoutPort().args(
        {"--control-tcp", "127.0.0.1:0", "--control-secret", secret})};

    std::string deskAddress() const
    {
        std::ifstream in(secret);
        int port = 0;
        in >> port;
        return "127.0.0.1:" + std::to_string(port);
    }
    ProgramResult set(const std::string& value, const std::string& secretFile)
    {
        return runProgram(TAVREL_CLI, {"emulator-set", "adc", "0", value, "--control",
                                       deskAddress(), "--control-secret", secretFile});
    }
    std::string adcLine()
    {
        const ProgramResult r =
            runProgram(TAVREL_CLI, {"--port", "socket://" + emu.ptyPath(), "adc", "0"});
        return r.out.substr(0, r.out.find('\n'));
    }
};

TEST(ControlTcpE2E, withoutTheSecretNothingChangesWithItEmulatorSetMovesTheAdc)
{
    RemoteDeskRig rig;
    ASSERT_TRUE(rig.emu.ready()) << rig.emu.error();
    struct stat st {};
    ASSERT_EQ(::stat(rig.secret.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the secret is this user's alone";

    const ProgramResult set = rig.set("512", rig.secret);
    EXPECT_EQ(set.exitStatus, 0) << set.out << set.err;
    EXPECT_EQ(rig.adcLine(), "[message] Current value for ADC channel #0 is 512");

    // Right port, wrong tokens; and no secret file at all.
    std::ofstream(rig.folder.file("wrong"))
        << rig.deskAddress().substr(10) << " " << std::string(32, 'a') << " "
        << std::string(32, 'b') << "\n";
    for (const std::string& file : {rig.folder.file("wrong"), rig.folder.file("none")}) {
        const ProgramResult refused = rig.set("100", file);
        EXPECT_EQ(refused.exitStatus, 1) << file << refused.out << refused.err;
        EXPECT_NE(refused.err.find("tavrel-cli: "), std::string::npos) << refused.err;
    }
    EXPECT_EQ(rig.adcLine(), "[message] Current value for ADC channel #0 is 512");

    const ProgramResult stop =
        runProgram(TAVREL_CLI, {"emulator-stop", "--control", rig.deskAddress(), "--control-secret",
                                rig.secret});
    EXPECT_EQ(stop.exitStatus, 0) << stop.out << stop.err;
}

// Only one of the two options is a refusal before anything is reached.
TEST(ControlTcpE2E, controlAndItsSecretGoTogether)
{
    const ProgramResult r =
        runProgram(TAVREL_CLI, {"emulator-set", "adc", "0", "1", "--control", "127.0.0.1:9"});
    EXPECT_EQ(r.exitStatus, 2) << r.out << r.err;
    EXPECT_EQ(r.err, "tavrel-cli: --control HOST:PORT and --control-secret FILE go together\n");
}

} // namespace
} // namespace tavrel::test
