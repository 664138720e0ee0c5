// A line closed at the far end, over every kind of port that can be closed
// that way: the far end goes before a command, while the console writes, and
// while it waits for an answer. Each time tavrel-cli dies of no signal, says
// so in one plain line, closes its side, sends nothing more and ends with 4,
// all within a bounded time.

#include "EmulatorProcess.h"
#include "LiveRun.h"
#include "ScratchFolder.h"
#include "UserFolders.h"
#include "image/Bmp.h"
#include "serial/Port.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace tavrel::test {
namespace {

enum class Kind { Terminal, Network, EmulatorLink };
enum class Moment { BeforeCommand, DuringWrite, DuringRead };

struct Row {
    Kind kind;
    Moment moment;
};

std::string rowName(const testing::TestParamInfo<Row>& info)
{
    const char* kinds[] = {"Terminal", "Network", "EmulatorLink"};
    const char* moments[] = {"BeforeCommand", "DuringWrite", "DuringRead"};
    return std::string(kinds[static_cast<int>(info.param.kind)]) +
           moments[static_cast<int>(info.param.moment)];
}

// Every run begins with one Clear Screen that the module answers (a network
// server that closes before it ever answered is taken for one that serves
// another client). Then the far end hangs up after so many bytes: within the
// pixel stream of a picture (while the console writes), or right after the 3
// bytes of the second Clear Screen, before its answer (while it reads).
std::string faultFor(Moment moment)
{
    if (moment == Moment::DuringWrite)
        return "hangup-after=103";
    if (moment == Moment::DuringRead)
        return "hangup-after=6";
    return {};
}

// The module at the far end, of one kind; stop() takes it away.
class FarEnd {
public:
    FarEnd(Kind kind, const std::string& fault)
    {
        if (kind != Kind::EmulatorLink) {
            EmulatorProcess::Options options;
            options.withoutPort().fault(fault);
            if (kind == Kind::Network)
                options.overTcp();
            m_emulator = std::make_unique<EmulatorProcess>(options);
            if (!m_emulator->ready())
                m_error = m_emulator->error();
            m_port =
                kind == Kind::Network ? "socket://" + m_emulator->ptyPath() : m_emulator->ptyPath();
            return;
        }
        // This test user's lasting emulator, started here so it can misbehave.
        stopLastingEmulator();
        const std::string address = userLinkAddress();
        ::mkdir(std::filesystem::path(address).parent_path().c_str(), 0700);
        std::vector<std::string> args{"--local", address, "--headless", "--new-card"};
        if (!fault.empty())
            args.insert(args.end(), {"--fault", fault});
        m_child = ChildProcess::start(emulatorProgram(), args, m_error);
        std::string line;
        if (m_child && !m_child->readFirstLine(5000, line, m_error))
            m_child.reset();
        m_port = "emulator";
    }
    ~FarEnd() { stop(); }

    const std::string& error() const { return m_error; }
    const std::string& port() const { return m_port; }
    void stop()
    {
        if (m_emulator)
            m_emulator->stop();
        m_child.reset();
    }

private:
    std::unique_ptr<EmulatorProcess> m_emulator;
    std::unique_ptr<ChildProcess> m_child;
    std::string m_port;
    std::string m_error;
};

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class FarEndE2E : public testing::TestWithParam<Row> {
protected:
    ScratchFolder m_folder{"tavrel-farend-"};
};

TEST_P(FarEndE2E, theRunSaysSoOnceClosesItsSideAndEndsWith4)
{
    const Row row = GetParam();
    FarEnd farEnd(row.kind, faultFor(row.moment));
    ASSERT_TRUE(farEnd.error().empty()) << farEnd.error();
    const std::string picture = m_folder.file("red.bmp");
    RgbImage red(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            red.setPixel(x, y, {255, 0, 0});
    ASSERT_TRUE(writeBmpFile(picture, red, 24).ok());

    LiveRun run(TAVREL_CLI, {"--port", farEnd.port(), "--script", "-"});
    ASSERT_TRUE(run.started());
    run.writeLine("clear-screen");
    ASSERT_TRUE(run.waitForOutput("> Command Acknowledged", 10000)) << run.out();
    if (row.moment == Moment::BeforeCommand)
        farEnd.stop(); // the module is gone while the run waits for its next line
    run.writeLine(row.moment == Moment::DuringWrite ? "display-image " + picture : "clear-screen");
    run.writeLine("clear-screen");          // never sent: the run has ended before it
    const int status = run.waitExit(15000); // bounded: no hang, no time-out to wait for
    const ProgramResult r = run.finish(1000);
    EXPECT_EQ(run.endedBySignal(), 0) << "killed by signal " << run.endedBySignal();
    EXPECT_EQ(status, 4) << r.out << r.err; // -1: a signal, or no end within the bound
    EXPECT_EQ(count(r.out, kClosedAtFarEnd), 1u) << r.out;
    // It ends the output: the run stopped there.
    EXPECT_EQ(r.out.substr(r.out.size() - std::string(kClosedAtFarEnd).size() - 1),
              std::string(kClosedAtFarEnd) + "\n")
        << r.out;
    EXPECT_EQ(count(r.out, "Erase Screen:") + count(r.out, "Display Image:"), 2u) << r.out;
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndMoment, FarEndE2E,
                         testing::Values(Row{Kind::Terminal, Moment::BeforeCommand},
                                         Row{Kind::Terminal, Moment::DuringWrite},
                                         Row{Kind::Terminal, Moment::DuringRead},
                                         Row{Kind::Network, Moment::BeforeCommand},
                                         Row{Kind::Network, Moment::DuringWrite},
                                         Row{Kind::Network, Moment::DuringRead},
                                         Row{Kind::EmulatorLink, Moment::BeforeCommand},
                                         Row{Kind::EmulatorLink, Moment::DuringWrite},
                                         Row{Kind::EmulatorLink, Moment::DuringRead}),
                         rowName);

} // namespace
} // namespace tavrel::test
