// How long the long commands take against a module paced to its line rate,
// against the time the line needs for their bytes, and how the picture
// stream's writes compare with one plain write loop.
//
//   image_transmission_timing [--skip-paced] [--rfc2217-only]
//
// 1. To tavrel-emulator --headless --baud 115200 over socket:// (and the
//    pictures again over its pseudo-terminal):
//    - a full 320 x 240 picture at 16 bits: the whole Display Image command
//      against the line time of its 153,612 bytes;
//    - at 24 bits: against the line time of 230,412 bytes plus its 960 pauses
//      of 1 ms;
//    - Send File and Get File of 300,000 bytes: the whole command against the
//      protocol's own time, every byte of both directions at the line rate.
//    - Capture Screen (the emulator's Print Screen done at once): the whole
//      capture against the line time of its bytes and its one poll interval.
//    Each is followed by Clear Screen, which must read its own 6.
//    And through ser2net on loopback (rfc2217://, the emulator's paced
//    pseudo-terminal behind it): the pictures, Send File and Get File.
// 2. Over an unpaced pseudo-terminal drained by a thread: the transmission
//    (head and pixel stream, no reply) against one plain write() loop of the
//    same 153,612 bytes on the same terminal.
#include "BenchPicture.h"
#include "QuietOperator.h"
#include "SerialServer.h"
#include "commands/display/ClearScreen.h"
#include "commands/image/DisplayImage.h"
#include "commands/sd/CaptureScreen.h"
#include "commands/transfer/FileTransfer.h"
#include "emulatorlink/ChildProcess.h"
#include "image/PixelFormat.h"
#include "serial/LineModel.h"
#include "serial/PosixPort.h"
#include "serial/Rfc2217Port.h"
#include "serial/TcpPort.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace tavrel::bench {
namespace {

using WallClock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr long kBaud = 115200;
constexpr std::size_t kBytes = 12 + 320 * 240 * 2;
constexpr std::size_t kBytes24 = 12 + 320 * 240 * 3;
constexpr int kPauses24 = 240 * 4;
constexpr std::size_t kFileBytes = 300'000;
constexpr const char* kFileName = "BENCH.DAT";

double seconds(WallClock::time_point from, WallClock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

double lineSeconds(std::size_t bytes)
{
    return static_cast<double>(LineModel::lineTimeUs(static_cast<std::int64_t>(bytes), kBaud)) /
           1e6;
}

std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\r'));
}

// A paced emulator and the console's port to it.
struct PacedModule {
    fs::path card;
    std::unique_ptr<ChildProcess> emulator;
    std::unique_ptr<test::SerialServer> server;
    std::unique_ptr<Port> port;
    std::string where;

    enum class Way { Terminal, Socket, Rfc2217 };
    bool start(Way way)
    {
        const bool tcp = way == Way::Socket;
        card = fs::temp_directory_path() / ("tavrel-bench-card-" + std::to_string(::getpid()));
        fs::create_directories(card);
        // Print Screen at once: the capture is timed against the line alone.
        std::vector<std::string> args{"--headless", "--baud",      std::to_string(kBaud),
                                      "--sd",       card.string(), "--print-screen-ms",
                                      "0"};
        if (tcp)
            args.insert(args.end(), {"--tcp", "127.0.0.1:0"});
        else
            args.push_back("--pty");
        std::string error, address;
        emulator = ChildProcess::start(TAVREL_EMULATOR, args, error);
        if (!emulator || !emulator->readFirstLine(5000, address, error)) {
            std::printf("the emulator did not start: %s\n", error.c_str());
            return false;
        }
        OpenError openError;
        const std::string baud = std::to_string(kBaud);
        if (way == Way::Rfc2217)
            return openThroughSer2net(address);
        if (tcp)
            port = TcpPort::open(std::string(TcpPort::kScheme) + address, baud, openError);
        else
            port = PosixPort::open(address, baud, openError);
        where = tcp ? "socket://" : "pseudo-terminal";
        if (!port)
            std::printf("%s: %s\n", address.c_str(), openError.cause.c_str());
        return port != nullptr;
    }
    bool openThroughSer2net(const std::string& pty)
    {
        server = std::make_unique<test::SerialServer>(test::SerialServer::Kind::Ser2net, pty,
                                                      card.parent_path().string());
        if (!server->ready()) {
            std::printf("ser2net: %s%s\n", server->skipReason().c_str(), server->error().c_str());
            return false;
        }
        OpenError openError;
        port = Rfc2217Port::open(server->portName(), std::to_string(kBaud), openError);
        where = "rfc2217:// through ser2net";
        if (!port)
            std::printf("%s: %s\n", server->portName().c_str(), openError.cause.c_str());
        return port != nullptr;
    }
    ~PacedModule()
    {
        port.reset();
        server.reset();
        emulator.reset();
        std::error_code ec;
        fs::remove_all(card, ec);
    }
};

// Runs one command, times it whole, then checks that Clear Screen reads its own 6.
void timed(PacedModule& m, const char* what, double expected,
           const std::function<Outcome(CommandContext&)>& command)
{
    SteadyClock clock;
    QuietOperator op;
    CommandContext ctx{*m.port, clock, op};
    const auto start = WallClock::now();
    const Outcome outcome = command(ctx);
    const double took = seconds(start, WallClock::now());
    const std::string status = op.status();
    const bool nextOwn = clearScreen(ctx) == Outcome::Done;
    std::printf("%s, %s: %s\n", m.where.c_str(), what, firstLine(status).c_str());
    std::printf("%s, %s: whole command %.3f s, line time %.3f s, ratio %.4f (%s); "
                "next command %s\n",
                m.where.c_str(), what, took, expected, took / expected,
                outcome == Outcome::Done ? "acknowledged" : "NOT acknowledged",
                nextOwn ? "acknowledged" : "NOT acknowledged");
    std::fflush(stdout);
}

void pictures(PacedModule& m)
{
    const RgbImage img = picture();
    timed(m, "picture 16 bits", lineSeconds(kBytes), [&](CommandContext& ctx) {
        return displayImage(DisplayImageParams{0, 0, img, 16}, ctx);
    });
    timed(m, "picture 24 bits", lineSeconds(kBytes24) + kPauses24 / 1000.0,
          [&](CommandContext& ctx) {
              return displayImage(DisplayImageParams{0, 0, img, 24}, ctx);
          });
}

void transfers(PacedModule& m)
{
    const fs::path pc = m.card.parent_path() / ("tavrel-bench-pc-" + std::to_string(::getpid()));
    fs::create_directories(pc);
    std::string data(kFileBytes, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 31 + i / 251);
    std::ofstream(pc / kFileName, std::ios::binary).write(data.data(), std::ssize(data));

    const std::size_t blocks = (kFileBytes + 199) / 200;
    const std::size_t name = std::strlen(kFileName);
    // Send: request, count byte and data of every block, end marker; the
    // module's 6 for the request and each block, and its final status.
    const std::size_t sendBytes = (8 + name) + blocks + kFileBytes + 1 + (1 + blocks + 1);
    timed(m, "Send File 300000 bytes", lineSeconds(sendBytes),
          [&](CommandContext& ctx) { return sendFileToSd({(pc / kFileName).string()}, ctx); });
    // Get: request and a 6 for every block; the module's 6, the length, the
    // data and its final 6.
    const std::size_t getBytes = (4 + name) + blocks + (1 + 4 + kFileBytes + 1);
    fs::remove(pc / kFileName);
    timed(m, "Get File 300000 bytes", lineSeconds(getBytes),
          [&](CommandContext& ctx) { return getFileFromSd({(pc / kFileName).string()}, ctx); });
    std::ifstream in(pc / kFileName, std::ios::binary);
    const std::string back{std::istreambuf_iterator<char>(in), {}};
    std::printf("%s: the file came back %s\n", m.where.c_str(),
                back == data ? "identical" : "DIFFERENT");
    std::error_code ec;
    fs::remove_all(pc, ec);
}

// Capture Screen: the listing, Print Screen, one poll of the listing a
// second later, then the Get File of the 230,454-byte bitmap.
void capture(PacedModule& m)
{
    const fs::path pc = m.card.parent_path() / ("tavrel-bench-shot-" + std::to_string(::getpid()));
    fs::create_directories(pc);
    const std::size_t name = 12; // SCRN0000.BMP
    const std::size_t blocks = (kScreenBmp24 + 199) / 200;
    const std::size_t listings = 2 * 3 + (name + 12); // two requests, the file's line in the poll
    const std::size_t getBytes = (4 + name) + blocks + (1 + 4 + kScreenBmp24 + 1);
    const std::size_t bytes = listings + 2 + (4 + name + 1) + getBytes;
    const CaptureParams params{pc.string()};
    timed(m, "Capture Screen 320 x 240", lineSeconds(bytes) + params.pollMs / 1000.0,
          [&](CommandContext& ctx) {
              const Capture shot = captureScreen(params, ctx);
              return shot.picture ? shot.outcome : Outcome::Failed;
          });
    std::error_code ec;
    fs::remove_all(pc, ec);
}

bool pacedRun(PacedModule::Way way)
{
    PacedModule m;
    if (!m.start(way))
        return false;
    pictures(m);
    if (way != PacedModule::Way::Terminal) {
        transfers(m);
        capture(m);
    }
    return true;
}

// A pseudo-terminal whose far end a thread reads and throws away.
struct DrainedPty {
    int master = -1;
    std::string slavePath;
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> drained{0};
    std::thread reader;

    bool open()
    {
        int slave = -1;
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return false;
        termios t{};
        ::tcgetattr(master, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(master, TCSANOW, &t);
        ::close(slave);
        slavePath = name;
        reader = std::thread([this] {
            std::uint8_t buf[65536];
            pollfd p{master, POLLIN, 0};
            while (!stop) {
                if (::poll(&p, 1, 20) <= 0)
                    continue;
                const ssize_t n = ::read(master, buf, sizeof buf);
                if (n > 0)
                    drained += static_cast<std::size_t>(n);
            }
        });
        return true;
    }
    void waitFor(std::size_t total)
    {
        while (drained < total)
            std::this_thread::yield();
    }
    ~DrainedPty()
    {
        stop = true;
        if (reader.joinable())
            reader.join();
        if (master >= 0)
            ::close(master);
    }
};

// Times only the writes, not ReadReply's wait for an answer nobody sends.
class TimedPort : public Port {
public:
    explicit TimedPort(Port& p) : m_port(p) {}
    int write(const std::uint8_t* d, int n) override
    {
        const int w = m_port.write(d, n);
        lastWrite = WallClock::now();
        return w;
    }
    int read(std::uint8_t*, int) override { return 0; }
    void discardInput() override {}
    bool disconnected() const override { return false; }
    WallClock::time_point lastWrite;

private:
    Port& m_port;
};

bool unpacedRun(int rounds)
{
    DrainedPty pty;
    if (!pty.open()) {
        std::printf("unpaced: no pseudo-terminal\n");
        return false;
    }
    OpenError openError;
    // Its far end reads at once: the terminal's own account, no line model.
    auto port = PosixPort::open(pty.slavePath, "115200", openError, PosixPort::DrainBy::Terminal);
    if (!port) {
        std::printf("unpaced: %s\n", openError.cause.c_str());
        return false;
    }
    const RgbImage img = picture();
    Bytes all = displayImageHead(DisplayImageParams{0, 0, img, 16});
    const Bytes pixels = pixelStream(img, 16);
    all.insert(all.end(), pixels.begin(), pixels.end());
    const int fd = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return false;

    double best = 1e9;
    double bestPlain = 1e9;
    std::size_t expected = 0;
    const DisplayImageParams params{0, 0, img, 16};
    for (int r = 0; r < rounds; ++r) {
        SteadyClock clock;
        QuietOperator op;
        TimedPort timed(*port);
        CommandContext ctx{timed, clock, op};
        const auto start = WallClock::now();
        displayImage(params, ctx);
        expected += kBytes;
        pty.waitFor(expected);
        best = std::min(best, seconds(start, timed.lastWrite));

        const auto plainStart = WallClock::now();
        std::size_t sent = 0;
        while (sent < all.size()) {
            const ssize_t w = ::write(fd, all.data() + sent, all.size() - sent);
            if (w > 0)
                sent += static_cast<std::size_t>(w);
        }
        const auto plainEnd = WallClock::now();
        expected += kBytes;
        pty.waitFor(expected);
        bestPlain = std::min(bestPlain, seconds(plainStart, plainEnd));
    }
    ::close(fd);
    std::printf(
        "unpaced pty: transmission %.3f ms, plain write loop %.3f ms, ratio %.2f (best of %d)\n",
        best * 1e3, bestPlain * 1e3, best / bestPlain, rounds);
    return true;
}

} // namespace
} // namespace tavrel::bench

int main(int argc, char** argv)
{
    using namespace tavrel::bench;
    const bool skipPaced = argc > 1 && std::strcmp(argv[1], "--skip-paced") == 0;
    if (argc > 1 && std::strcmp(argv[1], "--rfc2217-only") == 0)
        return pacedRun(PacedModule::Way::Rfc2217) ? 0 : 1;
    bool ok = unpacedRun(50);
    if (!skipPaced) {
        ok = pacedRun(PacedModule::Way::Socket) && ok;
        ok = pacedRun(PacedModule::Way::Terminal) && ok;
        ok = pacedRun(PacedModule::Way::Rfc2217) && ok;
    }
    return ok ? 0 : 1;
}
