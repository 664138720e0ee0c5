// How long a full 320 x 240 picture takes to send, against what the line
// needs for its bytes and against one plain write loop.
//
//   image_transmission_timing [--skip-paced]
//
// 1. To tavrel-emulator --headless --baud 115200 over its pseudo-terminal: the
//    whole Display Image command (head, 153,600 pixel bytes, reply) against the
//    line time of 153,612 bytes at 11,520 bytes a second.
// 2. Over an unpaced pseudo-terminal drained by a thread: the transmission
//    (head and pixel stream, no reply) against one plain write() loop of the
//    same 153,612 bytes on the same terminal.
#include "commands/image/DisplayImage.h"
#include "image/PixelFormat.h"
#include "serial/ChildProcess.h"
#include "serial/PosixPort.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace tavrel;
using WallClock = std::chrono::steady_clock;

namespace {

constexpr double kLineBytesPerSecond = 115200.0 / 10.0; // 8N1: ten bits a byte
constexpr std::size_t kBytes = 12 + 320 * 240 * 2;

class QuietOperator : public Operator {
public:
    void setStatus(const std::string& text) override { m_status = text; }
    std::string status() const override { return m_status; }
    void message(const std::string&, const std::string&) override {}
    void showText(const std::string&, const std::string&) override {}
    void showProgress(bool) override {}
    void setProgress(int) override {}

private:
    std::string m_status;
};

RgbImage picture()
{
    RgbImage img(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            img.setPixel(x, y,
                         {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                          static_cast<std::uint8_t>(x ^ y)});
    return img;
}

double seconds(WallClock::time_point from, WallClock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

bool pacedRun()
{
    std::string error;
    auto emu =
        ChildProcess::start(TAVREL_EMULATOR, {"--pty", "--headless", "--baud", "115200"}, error);
    std::string pty;
    if (!emu || !emu->readFirstLine(5000, pty, error)) {
        std::printf("paced: the emulator did not start: %s\n", error.c_str());
        return false;
    }
    OpenError openError;
    auto port = PosixPort::open(pty, "115200", openError);
    if (!port) {
        std::printf("paced: %s: %s\n", pty.c_str(), openError.cause.c_str());
        return false;
    }
    SteadyClock clock;
    QuietOperator op;
    CommandContext ctx{*port, clock, op};
    const auto start = WallClock::now();
    const Outcome outcome = displayImage(DisplayImageParams{0, 0, picture(), 16}, ctx);
    const double sent = seconds(start, WallClock::now());
    const double line = kBytes / kLineBytesPerSecond;
    std::printf("paced 115200 baud: %s\n", op.status().substr(0, op.status().find('\r')).c_str());
    std::printf("paced 115200 baud: whole command %.3f s, line time %.3f s, ratio %.4f (%s)\n",
                sent, line, sent / line,
                outcome == Outcome::Done ? "acknowledged" : "NOT acknowledged");
    if (outcome == Outcome::Done)
        return true;
    // The emulator took the bytes faster than its line carries them, so the
    // answer comes later than the reply reader waits: time the answer itself.
    std::uint8_t answer = 0;
    while (port->read(&answer, 1) == 0 && seconds(start, WallClock::now()) < 3 * line) {
    }
    const double answered = seconds(start, WallClock::now());
    std::printf("paced 115200 baud: the module answered %d after %.3f s, ratio to line time %.4f\n",
                answer, answered, answered / line);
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
    auto port = PosixPort::open(pty.slavePath, "115200", openError);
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

int main(int argc, char** argv)
{
    const bool skipPaced = argc > 1 && std::strcmp(argv[1], "--skip-paced") == 0;
    bool ok = unpacedRun(50);
    if (!skipPaced)
        ok = pacedRun() && ok;
    return ok ? 0 : 1;
}
