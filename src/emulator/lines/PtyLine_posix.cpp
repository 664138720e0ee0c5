/*
 * Opens a pseudo-terminal pair and moves bytes through its master side, while the slave side is
 * held open for settings and to keep the pair alive. create() builds the pair in steps, and the
 * destructor cleans up whatever a failed step leaves behind. Reads and writes never block, and a
 * broken master ends in hangUp(), which closes both sides. Client arrivals and departures come
 * separately, through PtyUsers.
 */
#include "lines/PtyLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace tavrel::emulator {

std::unique_ptr<PtyLine> PtyLine::create(std::string& error)
{
    std::unique_ptr<PtyLine> line(new PtyLine);
    line->m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The slave side can be opened only after grantpt and unlockpt. An early return destroys
    // `line`, whose hangUp() closes the descriptors opened so far.
    if (line->m_master < 0 || ::grantpt(line->m_master) != 0 || ::unlockpt(line->m_master) != 0) {
        error = std::string("no pseudo-terminal: ") + std::strerror(errno);
        return nullptr;
    }
    ::fcntl(line->m_master, F_SETFL, ::fcntl(line->m_master, F_GETFL) | O_NONBLOCK);
    char name[256];
    if (::ptsname_r(line->m_master, name, sizeof name) != 0) {
        error = std::string("no pseudo-terminal name: ") + std::strerror(errno);
        return nullptr;
    }
    line->m_path = name;
    // O_NOCTTY keeps the terminal from becoming the emulator's own controlling terminal.
    line->m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (line->m_slave < 0) {
        error = line->m_path + ": " + std::strerror(errno);
        return nullptr;
    }
    // Raw from the start: nothing the console sends is echoed or translated,
    // even before it sets the terminal up itself.
    termios tio{};
    if (::tcgetattr(line->m_slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(line->m_slave, TCSANOW, &tio);
    }
    // Started after our own open of the slave, so that open is not counted as a client. It may be
    // null, and then acceptFd() gives -1 and attached() stays false.
    line->m_users = PtyUsers::watch(line->m_path);
    return line;
}

PtyLine::~PtyLine()
{
    hangUp();
}

void PtyLine::onReadable(std::vector<std::uint8_t>& in, std::size_t max)
{
    std::uint8_t chunk[4096];
    // One call takes at most one chunk: max 100 asks for 100 bytes, max 10000 for 4096. The loop
    // repeats only after an interrupted read; hangUp() sets m_master to -1, which ends it.
    const std::size_t want = max < sizeof chunk ? max : sizeof chunk;
    while (m_master >= 0 && want > 0) {
        const ssize_t r = ::read(m_master, chunk, want);
        if (r > 0) {
            in.insert(in.end(), chunk, chunk + r);
            return;
        }
        if (r < 0 && errno == EINTR)
            continue;
        // EAGAIN: all read. EIO cannot happen while our own descriptor of the
        // terminal is open; should it, there is nothing left to serve.
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        hangUp();
    }
}

long PtyLine::writeSome(const std::uint8_t* data, std::size_t n)
{
    for (;;) {
        const ssize_t w = ::write(m_master, data, n);
        if (w >= 0)
            return static_cast<long>(w);
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? kWriteLater : -2;
    }
}

long PtyLine::clientBaud() const
{
    // The B constants are codes and need not equal the rate, so they are looked up. A rate outside
    // the table, such as B460800, gives 0, as does a closed terminal.
    static const struct {
        speed_t speed;
        long baud;
    } kRates[] = {{B300, 300},     {B600, 600},       {B1200, 1200},    {B2400, 2400},
                  {B4800, 4800},   {B9600, 9600},     {B19200, 19200},  {B38400, 38400},
                  {B57600, 57600}, {B115200, 115200}, {B230400, 230400}};
    termios tio{};
    if (m_slave < 0 || ::tcgetattr(m_slave, &tio) != 0)
        return 0;
    const speed_t speed = ::cfgetospeed(&tio);
    for (const auto& rate : kRates) {
        if (rate.speed == speed)
            return rate.baud;
    }
    return 0;
}

void PtyLine::onAcceptable()
{
    // A client that died keeps no claim on the terminal.
    if (m_users->lastLeft() && m_slave >= 0)
        ::ioctl(m_slave, TIOCNXCL);
}

void PtyLine::hangUp()
{
    // May run more than once, from lost(), onReadable() and the destructor: descriptors at -1 are
    // skipped.
    dropOutput();
    m_users.reset();
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
}

} // namespace tavrel::emulator
