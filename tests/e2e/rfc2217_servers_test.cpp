// tavrel-cli and the console's port against real RFC 2217 serial servers on
// loopback, the emulator on a pseudo-terminal behind them: Debian's ser2net
// (telnet(rfc2217)) and python3-serial's example server, so that the port
// follows the RFC and not one server's habits. A server that is not installed
// skips its cases, saying so.

#include "EmulatorProcess.h"
#include "LiveRun.h"
#include "RunProgram.h"
#include "ScratchFolder.h"
#include "SerialServer.h"
#include "image/Bmp.h"
#include "serial/Rfc2217Port.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace tavrel::test {
namespace {

using Kind = SerialServer::Kind;

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The emulator on a pseudo-terminal and a server exporting it.
class Rfc2217E2E : public testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        m_emu = std::make_unique<EmulatorProcess>(
            EmulatorProcess::Options().withoutPort().withScreenshot().sd(m_card.path().string()));
        ASSERT_TRUE(m_emu->ready()) << m_emu->error();
        m_server =
            std::make_unique<SerialServer>(GetParam(), m_emu->ptyPath(), m_folder.path().string());
        if (!m_server->skipReason().empty())
            GTEST_SKIP() << m_server->skipReason();
        ASSERT_TRUE(m_server->ready()) << m_server->error();
    }
    ProgramResult cli(std::vector<std::string> args, const std::string& script,
                      int timeoutMs = 60000)
    {
        args.insert(args.begin(), {"--port", m_server->portName()});
        args.insert(args.end(), {"--script", "-"});
        return runProgram(TAVREL_CLI, args, script, timeoutMs);
    }
    // The emulator's screen is white inside `square` and black outside it.
    void expectScreen(const QRect& square, const char* what)
    {
        const std::string png = m_emu->screenshot();
        ASSERT_FALSE(png.empty()) << what;
        const QImage shot =
            QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shot.size(), QSize(320, 240)) << what;
        int wrong = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                wrong += (shot.pixel(x, y) & 0xFFFFFFu) != (square.contains(x, y) ? 0xFFFFFFu : 0u);
        EXPECT_EQ(wrong, 0) << what;
    }

    ScratchFolder m_folder{"tavrel-rfc2217-"};
    ScratchFolder m_card{"tavrel-rfc2217-card-"};
    std::unique_ptr<EmulatorProcess> m_emu;
    std::unique_ptr<SerialServer> m_server;
};

// Every kind of command (an answer byte, values read, a text, the card, the
// auxiliary I/O), and the trace holds the module's bytes only: not one
// Telnet command, and no notes (the server answered every setting).
TEST_P(Rfc2217E2E, everyCommandKindRunsAndTheTraceHoldsTheModulesBytesOnly)
{
    const std::string trace = m_folder.file("run.trace");
    const ProgramResult r = cli({"--trace", trace}, "set-background 0 0 255\n"
                                                    "clear-screen\n"
                                                    "set-foreground 255 255 255\n"
                                                    "set-pixel 5 5\n"
                                                    "expect-pixel 5 5 255 255 255\n"
                                                    "draw-line 0 0 319 239\n"
                                                    "draw-circle 160 120 50\n"
                                                    "print-text 0 0 \"white\"\n"
                                                    "device-info\n"
                                                    "adc 0\n"
                                                    "dac 1 255\n"
                                                    "tone\n"
                                                    "set-pin 16 out high\n"
                                                    "get-pins\n"
                                                    "sd-open-write T.TXT\n"
                                                    "sd-write \"abc\"\n"
                                                    "sd-close\n"
                                                    "expect-file t.txt 3\n"
                                                    "sd-dir\n");
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_EQ(count(r.out, "No response"), 0u) << r.out;
    const std::string lines = readText(trace);
    ASSERT_FALSE(lines.empty());
    for (const char* telnet : {" FF FB ", " FF FC ", " FF FD ", " FF FE ", " FF FA ", " FF F0 "})
        EXPECT_EQ(count(lines, telnet), 0u) << telnet << "\n" << lines;
    EXPECT_EQ(count(lines, " NOTE "), 0u) << lines;
    // The first bytes out are the first packet, and 0xFF goes as one byte.
    EXPECT_EQ(lines.substr(9, 25), " TX 7E 47 42 00 00 FF    ") << lines;
}

// All-white pictures are runs of 255: doubled on the way, one each on the
// screen. A 100 x 100 picture at (50, 40) on a black screen.
TEST_P(Rfc2217E2E, whitePicturesOfBothDepthsArrivePixelExact)
{
    RgbImage white(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            white.setPixel(x, y, {255, 255, 255});
    const std::string picture = m_folder.file("white.bmp");
    ASSERT_TRUE(writeBmpFile(picture, white, 24).ok());
    const QRect square(50, 40, 100, 100);
    for (const char* depth : {"16", "24"}) {
        const ProgramResult r =
            cli({}, "set-background 0 0 0\nclear-screen\ndisplay-image " + picture +
                        " --at 50 40 --fit none --depth " + depth + "\n");
        ASSERT_EQ(r.exitStatus, 0) << depth << r.out << r.err;
        expectScreen(square, depth);
    }
}

// 300 KB of every byte value to the card and back, identical.
TEST_P(Rfc2217E2E, aFileOf300KBGoesToTheCardAndBackIdentical)
{
    std::vector<std::uint8_t> bytes(300 * 1024);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 7 == 0 ? 255 : (i * 31) >> 3);
    const std::string sent = m_folder.put("BIG.BIN", bytes);
    std::filesystem::create_directories(m_folder.path() / "back");
    const std::string back = m_folder.file("back/BIG.BIN");
    const ProgramResult r = cli({}, "sd-send " + sent + "\nsd-get " + back + "\n", 120000);
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    const std::string got = readText(back);
    EXPECT_TRUE(got == std::string(bytes.begin(), bytes.end())) << got.size() << " bytes back";
}

// The rate asked is the rate the server took; the line is counted at it.
TEST_P(Rfc2217E2E, theRateAskedIsTheRateTheServerTook)
{
    for (const char* baud : {"57600", "9600", "115200"}) {
        OpenError error;
        auto port = Rfc2217Port::open(m_server->portName(), baud, error);
        ASSERT_TRUE(port) << baud << ": " << error.cause;
        EXPECT_EQ(port->rate(), std::stol(baud));
        EXPECT_TRUE(port->takeNotes().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, Rfc2217E2E, testing::Values(Kind::Ser2net, Kind::PythonExample),
                         [](const testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::Ser2net ? "Ser2net" : "PythonExample";
                         });

// A UART that goes to 115200 at most answers a faster rate with its own:
// the port is not opened, and the cause names both rates.
TEST(Rfc2217ServersE2E, aServerThatAnswersAnotherRateIsRefused)
{
    ScratchFolder folder("tavrel-rfc2217-");
    EmulatorProcess emu(EmulatorProcess::Options().withoutPort());
    ASSERT_TRUE(emu.ready()) << emu.error();
    SerialServer server(Kind::PythonExample, emu.ptyPath(), folder.path().string());
    if (!server.skipReason().empty())
        GTEST_SKIP() << server.skipReason();
    ASSERT_TRUE(server.ready()) << server.error();
    OpenError error;
    EXPECT_FALSE(Rfc2217Port::open(server.portName(), "230400", error));
    EXPECT_EQ(error.step, OpenStep::SetState);
    EXPECT_EQ(error.cause, "The server at 127.0.0.1:" + std::to_string(server.port()) +
                               " set the rate to 115200 baud, not 230400.");
}

class Ser2netE2E : public testing::Test {
protected:
    void start(EmulatorProcess::Options options)
    {
        m_emu = std::make_unique<EmulatorProcess>(options.withoutPort());
        ASSERT_TRUE(m_emu->ready()) << m_emu->error();
        m_server = std::make_unique<SerialServer>(Kind::Ser2net, m_emu->ptyPath(),
                                                  m_folder.path().string());
        if (!m_server->skipReason().empty())
            GTEST_SKIP() << m_server->skipReason();
        ASSERT_TRUE(m_server->ready()) << m_server->error();
    }
    ScratchFolder m_folder{"tavrel-ser2net-"};
    std::unique_ptr<EmulatorProcess> m_emu;
    std::unique_ptr<SerialServer> m_server;
};

// ser2net serves one client: a second is refused as a port in use, exit 1.
TEST_F(Ser2netE2E, aSecondClientIsRefusedAsInUse)
{
    start({});
    if (IsSkipped())
        return;
    OpenError error;
    auto first = Rfc2217Port::open(m_server->portName(), "115200", error);
    ASSERT_TRUE(first) << error.cause;
    const ProgramResult r =
        runProgram(TAVREL_CLI, {"--port", m_server->portName(), "clear-screen"}, {}, 20000);
    EXPECT_EQ(r.exitStatus, 1) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(kPortInUse), std::string::npos) << r.out << r.err;
}

// ser2net ended in the middle of a picture on a paced line: the run says the
// line closed, once, and ends with 4.
TEST_F(Ser2netE2E, ser2netStoppedMidTransferEndsTheRunWith4SaidOnce)
{
    start(EmulatorProcess::Options().paced(115200));
    if (IsSkipped())
        return;
    RgbImage white(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            white.setPixel(x, y, {255, 255, 255});
    const std::string picture = m_folder.file("white.bmp");
    ASSERT_TRUE(writeBmpFile(picture, white, 24).ok());
    LiveRun run(TAVREL_CLI, {"--port", m_server->portName(), "--script", "-"});
    ASSERT_TRUE(run.started());
    run.writeLine("clear-screen");
    ASSERT_TRUE(run.waitForOutput("> Command Acknowledged", 10000)) << run.out();
    run.writeLine("display-image " + picture + " --depth 24"); // 20 s on the line
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    m_server->stop();
    run.writeLine("clear-screen"); // never sent: the run has ended before it
    const int status = run.waitExit(15000);
    const ProgramResult r = run.finish(1000);
    EXPECT_EQ(status, 4) << r.out << r.err;
    EXPECT_EQ(count(r.out, kClosedAtFarEnd), 1u) << r.out;
    EXPECT_EQ(count(r.out, kPortInUse), 0u) << r.out;
}

} // namespace
} // namespace tavrel::test
