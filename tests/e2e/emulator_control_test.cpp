// The emulator's inputs under a rig's control: tavrel-cli's emulator-set,
// emulator-screenshot and emulator-stop reach the lasting emulator's control
// desk beside its line, while the line's own client goes on unharmed.

#include "EmulatorProcess.h"
#include "JsonLines.h"
#include "RecordingOperator.h"
#include "RunProgram.h"
#include "ScratchFolder.h"
#include "UserFolders.h"
#include "commands/auxio/ReadAdc.h"
#include "emulatorlink/LinkHello.h"
#include "emulatorlink/LinkSocket.h"

#include <QImage>
#include <QJsonObject>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavrel::test {
namespace {

namespace fs = std::filesystem;

// A control client written by hand, to say what tavrel-cli never says.
class RawClient {
public:
    // A constructor cannot use ASSERT, so a failed connection only leaves m_fd at -1. heard() then
    // returns nothing after its second of waiting, and the caller's comparison with the greeting
    // fails.
    RawClient()
    {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string path = link::controlAddress(userLinkAddress());
        // At most one byte less than the array is copied, and addr starts zeroed, so the path
        // stays terminated.
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawClient()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The emulator may already have closed a client it refuses. Without MSG_NOSIGNAL, sending to
    // it would raise SIGPIPE and end the whole test program.
    void say(const std::string& text) { ::send(m_fd, text.data(), text.size(), MSG_NOSIGNAL); }
    // What arrives until the emulator closes or stays silent for 1 s.
    std::string heard(bool& closed)
    {
        std::string got;
        closed = false;
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            // The second is counted afresh after each piece received, so a long answer may take
            // longer in total. Leaving here means the connection still counts as open.
            if (::poll(&p, 1, 1000) <= 0)
                return got;
            char buf[512];
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            // Zero is an orderly end and a negative result an error such as a reset; both count as
            // closed by the emulator.
            if (n <= 0) {
                closed = true;
                return got;
            }
            got.append(buf, static_cast<std::size_t>(n));
        }
    }

private:
    // Owned by this object and closed in the destructor; -1 means there is no connection.
    int m_fd = -1;
};

// Each test gets a freshly started lasting emulator, so inputs and drawings from an earlier test
// cannot leak in. Every tool run is a process of its own, but the emulator outlives it, so state
// set in one run is there for the next.
class EmulatorControlE2E : public testing::Test {
protected:
    void SetUp() override
    {
        stopLastingEmulator();
        // The pins themselves do not matter here: running any command on this port starts the
        // emulator when none is running.
        const ProgramResult r = runProgram(TAVREL_CLI, {"--port", "emulator", "get-pins"});
        ASSERT_EQ(r.exitStatus, 0) << r.err; // the lasting emulator runs
    }
    // GoogleTest calls this even when the ASSERT in SetUp fails, so no emulator is left behind in
    // that case either.
    void TearDown() override { stopLastingEmulator(); }

    ProgramResult script(const std::string& text)
    {
        return runProgram(TAVREL_CLI, {"--port", "emulator", "--json", "--script", "-"}, text);
    }
    ScratchFolder m_folder{"tavrel-control-"};
};

TEST_F(EmulatorControlE2E, emulatorSetMovesWhatAdcAndGetPinsRead)
{
    // The rows run in order against one emulator. P17 is set high before it is set low, so the
    // last row sees a real change from 1 to 0 and not a pin that was low from the start.
    const struct {
        const char* set;
        const char* read;
        const char* key;
        QJsonValue expected;
    } cases[] = {
        {"emulator-set adc 1 100", "adc 1", "value", 100},
        {"emulator-set adc 3 1023", "adc 3", "value", 1023},
        {"emulator-set adc 0 0", "adc 0", "value", 0},
        {"emulator-set pin P17 high", "get-pins", "17", 1},
        {"emulator-set pin 23 high", "get-pins", "23", 1},
        {"emulator-set pin p17 low", "get-pins", "17", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        const ProgramResult r = script(std::string(c.set) + "\n" + c.read + "\n");
        ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
        const std::vector<QJsonObject> lines = jsonLines(r.out);
        // Two commands and the summary.
        ASSERT_EQ(lines.size(), 3u) << r.out;
        EXPECT_EQ(lines[0]["sent"].toInt(), 0); // nothing on the module's line
        EXPECT_EQ(lines[0]["verdict"].toString(), "Emulator input set");
        // adc puts its value directly in "values", while get-pins nests its pins one level deeper.
        // Unwrapping that level lets one key lookup serve both.
        QJsonObject values = lines[1]["values"].toObject();
        if (values.contains("pins"))
            values = values["pins"].toObject();
        EXPECT_EQ(values[c.key], c.expected) << r.out;
    }
}

TEST_F(EmulatorControlE2E, badInputsAreRefusedAndChangeNothing)
{
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"emulator-set adc 4 1", "CHANNEL 0 to 3 and VALUE 0 to 1023, not 4 1"},
        {"emulator-set adc 1 1024", "not 1 1024"},
        {"emulator-set pin P24 high", "PIN P16 to P23 and low or high, not P24 high"},
        {"emulator-set pin P16 on", "not P16 on"},
        {"emulator-set volume 3", "emulator-set takes adc CHANNEL VALUE, or pin PIN low|high"},
        // An output pin is the module's own: the emulator refuses it.
        {"emulator-set pin P20 high", "P20 is an output pin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ProgramResult r =
            script(std::string("set-pin 20 out low\n") + c.line + "\nget-pins\n");
        EXPECT_EQ(r.exitStatus, 2) << r.out << r.err;
        EXPECT_NE(r.err.find("line 2: "), std::string::npos);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The three objects are set-pin, the refused command and the summary. A refusal gives
        // status 2 and ends the script, unlike a failed expectation, which gives 3 and lets it go
        // on.
        EXPECT_EQ(jsonLines(r.out).size(), 3u) << "the script stops at the refusal: " << r.out;
    }
    // The last refused row tried to drive P20 high. A 0 here, read in a new run, shows that the
    // level set by the script's first line still holds.
    const ProgramResult pins = script("get-pins\n");
    EXPECT_NE(pins.out.find("\"20\":0"), std::string::npos) << pins.out;
}

TEST_F(EmulatorControlE2E, theScreenshotShowsWhatWasDrawn)
{
    const std::string png = m_folder.path().string() + "/screen.png";
    const ProgramResult r = runProgram(TAVREL_CLI, {"--port", "emulator", "--script", "-"},
                                       "set-background 0 0 255\nclear-screen\n"
                                       "set-foreground 255 0 0\n"
                                       "draw-rectangle 10 20 49 59 --fill\n"
                                       "emulator-screenshot " +
                                           png + "\n");
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("> Screenshot written to " + png), std::string::npos) << r.out;
    const QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.size(), QSize(320, 240));
    // The rectangle includes both corners, so it covers x 10 to 49 and y 20 to 59. The points at x
    // 9 and x 50 lie one column outside it and must still be blue, which catches an edge that is
    // off by one.
    const struct {
        int x, y;
        QRgb rgb;
    } points[] = {{10, 20, qRgb(255, 0, 0)}, {49, 59, qRgb(255, 0, 0)},
                  {30, 40, qRgb(255, 0, 0)}, {9, 20, qRgb(0, 0, 255)},
                  {50, 59, qRgb(0, 0, 255)}, {319, 239, qRgb(0, 0, 255)}};
    // The top byte is alpha, so the mask leaves only red, green and blue to compare. Both colours
    // use only 0 and 255 and are expected back exactly.
    for (const auto& p : points)
        EXPECT_EQ(image.pixel(p.x, p.y) & 0xffffff, p.rgb & 0xffffff) << p.x << "," << p.y;
    for (const auto& entry : fs::directory_iterator(m_folder.path()))
        EXPECT_EQ(entry.path().filename(), "screen.png"); // no part file left
}

TEST_F(EmulatorControlE2E, emulatorStopEndsItAndRemovesItsLinkAndNeverStartsOne)
{
    // The process id has to be taken before the stop, because afterwards there is no running
    // emulator to ask about.
    const long pid = lastingEmulatorPid();
    ASSERT_GT(pid, 0);
    ProgramResult r = runProgram(TAVREL_CLI, {"--port", "emulator", "emulator-stop"});
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "Emulator control: stop\n> Emulator stopped\n");
    // Both socket files must be gone as soon as the command returns; only the end of the process
    // is given time, below.
    EXPECT_FALSE(fs::exists(userLinkAddress()));
    EXPECT_FALSE(fs::exists(link::controlAddress(userLinkAddress())));
    // Up to 100 waits of 20 ms, about 2 s in all.
    for (int i = 0; i < 100 && !processEnded(pid); ++i)
        ::usleep(20'000); // reaped by nobody: gone once it has exited
    EXPECT_TRUE(processEnded(pid));

    // None runs: stopping it holds already (a rig's teardown may run twice),
    // and setting an input starts it as every command on the port does.
    r = runProgram(TAVREL_CLI, {"--port", "emulator", "--script", "-"}, "emulator-stop\n");
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "Emulator control: stop\n> No module emulator was running\n");
    EXPECT_EQ(lastingEmulatorPid(), -1);
    // Setting and checking in one script shows that the emulator started by the first command is
    // the one the second command reads.
    r = runProgram(TAVREL_CLI, {"--port", "emulator", "--script", "-"},
                   "emulator-set adc 1 5\nexpect-adc 1 5 5\n");
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_GT(lastingEmulatorPid(), 0);
}

// This test needs no lasting emulator, so it does not use the fixture: one port is the terminal of
// its own emulator, the other a TCP address that is never meant to be reached. Status 2 with the
// message about ports shows a refusal, not a failed connection.
TEST(EmulatorControlPortE2E, otherPortsAreRefusedWithNothingSent)
{
    EmulatorProcess emu(EmulatorProcess::Options().withoutPort());
    ASSERT_TRUE(emu.ready()) << emu.error();
    ScratchFolder folder{"tavrel-control-port-"};
    const std::string trace = folder.path().string() + "/trace.txt";
    for (const std::string& port : {emu.ptyPath(), std::string("socket://127.0.0.1:9")}) {
        for (const char* command :
             {"emulator-set adc 1 5", "emulator-screenshot x.png", "emulator-stop"}) {
            SCOPED_TRACE(port + " " + command);
            // Here the command is given as separate arguments and not as a script line, so it is
            // split at its spaces.
            std::istringstream words(command);
            std::vector<std::string> args{"--port", port, "--trace", trace, "--json"};
            for (std::string w; words >> w;)
                args.push_back(w);
            const ProgramResult r = runProgram(TAVREL_CLI, args);
            EXPECT_EQ(r.exitStatus, 2) << r.err;
            EXPECT_NE(
                r.err.find("works only on the ports emulator and emulator:new, not on " + port),
                std::string::npos)
                << r.err;
            // The default of -1 makes a missing "sent" field fail the check, where a plain toInt()
            // would turn it into the expected 0. at() throws when there is no output line at all.
            EXPECT_EQ(jsonLines(r.out).at(0)["sent"].toInt(-1), 0);
            EXPECT_EQ(fs::file_size(trace), 0u) << "nothing crossed the line";
        }
    }
}

TEST_F(EmulatorControlE2E, aBadControlClientIsRefusedAndTheLineClientGoesOn)
{
    // Channel 1 is set to 77 as a known value; each later read on the line compares with it.
    ASSERT_EQ(script("emulator-set adc 1 77\n").exitStatus, 0);
    // The line's client, as the console holds it.
    LinkSocket::Result line = LinkSocket::connect(userLinkAddress(), 115200, 3000);
    ASSERT_TRUE(line.socket) << line.cause;
    SteadyClock clock;
    RecordingOperator op;
    CommandContext ctx{*line.socket, clock, op};
    const std::string longLine(300, 'x');
    // A bad hello gets no answer beyond the greeting and is cut off. After a good hello, an
    // unknown or out-of-range request gets an error and the connection stays open, but one of 300
    // characters, past the 128-byte limit, is answered and then closed. The one set that succeeds
    // writes 77 again, so the expected reading holds for every row.
    const struct {
        std::string said;
        std::string answer; // after the greeting
        bool closed;
    } cases[] = {
        {"tavrel-link 1 baud=9600\n", "", true}, // the line's hello is not the desk's
        {"GET / HTTP/1.0\n", "", true},          // a stranger
        {longLine, "", true},                    // a hello past the bound
        {"tavrel-control 1\nbogus\nset adc 1 77\n", "error unknown request 'bogus'\nok\n", false},
        {"tavrel-control 1\n" + longLine, "error the request is longer than 128 bytes\n", true},
        {"tavrel-control 1\nset adc 9 1\n", "error ADC channel '9': it must be 0 to 3\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said.substr(0, 40));
        RawClient client;
        client.say(c.said);
        bool closed = false;
        const std::string heard = client.heard(closed);
        // The greeting is expected even by clients whose hello is refused, so receiving it does
        // not mean that the client was accepted.
        EXPECT_EQ(heard, std::string(link::kWelcome) + c.answer);
        EXPECT_EQ(closed, c.closed);
        // Clearing the events first means the list compared below holds this read's message alone.
        op.events.clear();
        EXPECT_EQ(readAdc(AdcParams{1}, ctx), Outcome::Done) << op.status();
        EXPECT_EQ(op.events,
                  std::vector<std::string>{"message: Current value for ADC channel #1 is 77"});
    }
    // Requests sent ahead are answered in turn, each answer whole.
    RawClient ahead;
    ahead.say("tavrel-control 1\nscreenshot\nscreenshot\nset adc 1 78\n");
    bool closed = false;
    const std::string heard = ahead.heard(closed);
    EXPECT_FALSE(closed);
    // Parsing starts just past the greeting. Each screenshot answer is a line "ok SIZE" followed
    // by SIZE bytes of PNG data, and those bytes may contain newlines, so the next answer is found
    // by its size and not by searching for a line end.
    std::size_t at = link::kWelcome.size();
    for (int shot = 0; shot < 2; ++shot) {
        const std::size_t end = heard.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        ASSERT_EQ(heard.compare(at, 3, "ok "), 0) << heard.substr(at, 20);
        // For "ok 1234" the digits begin 3 characters after at, and end - at - 3 gives their
        // length, 4.
        const std::size_t size = std::stoul(heard.substr(at + 3, end - at - 3));
        EXPECT_EQ(heard.compare(end + 1, 4, "\x89PNG"), 0);
        at = end + 1 + size;
    }
    // If fewer bytes arrived than the sizes announce, at lies past the end and substr would throw;
    // the limit gives an empty string, and the comparison fails instead. The last "ok" answers the
    // set request, and nothing may follow it.
    EXPECT_EQ(heard.substr(std::min(at, heard.size())), "ok\n");
}

} // namespace
} // namespace tavrel::test
