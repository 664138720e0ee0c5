// The port text "emulator:new": the console starts tavrel-emulator itself,
// talks to it over the local link, and ends it when the port closes.

#include "RecordingOperator.h"
#include "commands/display/ClearScreen.h"
#include "emulatorlink/EmulatorPort.h"
#include "link/SerialLink.h"

#include <csignal>
#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

// Signal 0 delivers nothing and only asks whether the pid exists. errno is read only after kill()
// failed, and a failure other than ESRCH, such as EPERM, counts as still there because the process
// exists.
bool processGone(pid_t pid)
{
    // Reaped, not merely ended: a zombie would still accept signal 0.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

TEST(EmulatorPortE2E, theHeadlessOpenerStartsANewEmulatorBesideTheProgramAndEndsItAtClose)
{
    SteadyClock clock;
    RecordingOperator op;
    SerialLink link(openPortHeadless);
    link.setTexts("emulator:new", "115200");
    ASSERT_TRUE(link.OpenComPort(op)) << op.status();
    // The cast gives null if the opener chose another kind of port, so the assertion has to come
    // before pid() is asked.
    auto* port = dynamic_cast<EmulatorPort*>(&link.port());
    ASSERT_NE(port, nullptr);
    // Kept as a plain value, because the check after CloseComPort needs the pid when the port may
    // no longer be asked for it.
    const pid_t pid = port->pid();
    EXPECT_FALSE(processGone(pid));

    CommandContext ctx{link.port(), clock, op};
    EXPECT_EQ(clearScreen(ctx), Outcome::Done) << op.status();

    link.CloseComPort(op);
    EXPECT_EQ(op.status(), "Serial Port Closed.");
    EXPECT_TRUE(processGone(pid));
}

TEST(EmulatorPortE2E, anEmulatorThatEndsWhileOpenIsADisconnectNotAHang)
{
    OpenError error;
    std::unique_ptr<EmulatorPort> port =
        EmulatorPort::openProgram(TAVREL_EMULATOR, "115200", true, error);
    ASSERT_NE(port, nullptr) << error.cause;
    const pid_t pid = port->pid();
    ::kill(pid, SIGKILL);
    std::uint8_t byte = 0;
    EXPECT_EQ(port->read(&byte, 1), 0);
    EXPECT_TRUE(port->disconnected());
    // Destroying the port has to reap the child. SIGKILL alone would leave a zombie, and
    // processGone would still answer false.
    port.reset();
    EXPECT_TRUE(processGone(pid));
}

struct StartFailure {
    const char* name;
    const char* program;
    const char* cause;
    bool lasting = false; // "emulator" rather than "emulator:new"
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const StartFailure& f, std::ostream* os)
{
    *os << f.name;
}

class EmulatorPortStartE2E : public testing::TestWithParam<StartFailure> {};

TEST_P(EmulatorPortStartE2E, aFailedStartSaysWhyUnderTheCreateError)
{
    OpenError error;
    // Both starters must keep the same signature, since the conditional yields one function
    // pointer that is called the same way for either row.
    const auto open = GetParam().lasting ? EmulatorPort::attachProgram : EmulatorPort::openProgram;
    EXPECT_EQ(open(GetParam().program, "115200", true, error), nullptr);
    EXPECT_EQ(error.step, OpenStep::Create);
    EXPECT_EQ(openErrorText(error), std::string("Error Creating Com Port Interface.\r\n"
                                                "The module emulator could not be started: ") +
                                        GetParam().cause);
}

// The generator uses the row names as test names, so each must be unique and hold only letters,
// digits and underscores. /bin/false exits with 1, which the openProgram row quotes, while the
// attachProgram row expects the text without a status.
INSTANTIATE_TEST_SUITE_P(
    Programs, EmulatorPortStartE2E,
    testing::Values(
        StartFailure{"missingProgram", "/nonexistent/tavrel-emulator",
                     "/nonexistent/tavrel-emulator: No such file or directory"},
        // A program that ends without naming a terminal.
        StartFailure{"endsAtOnce", "/bin/false", "it ended before it was ready (exit status 1)."},
        StartFailure{"lastingMissingProgram", "/nonexistent/tavrel-emulator",
                     "/nonexistent/tavrel-emulator: No such file or directory", true},
        StartFailure{"lastingEndsAtOnce", "/bin/false", "it ended before it was ready.", true}),
    [](const testing::TestParamInfo<StartFailure>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavrel::test
