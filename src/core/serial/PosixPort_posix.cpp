/*
 * Opens a terminal device for one program's use, sets raw 8N1 at a rate from a fixed table, and
 * puts the old settings back at close. open() goes step by step and names the failed step in
 * `error`; once the descriptor exists, failures leave through restoreAndClose(). Timed transfers
 * come from FdPort, while this code adds the input flush and a bounded drain. That drain follows
 * the line model if open() set one up, otherwise the kernel's count of queued output.
 */
#include "serial/PosixPort.h"

#include "protocol/Numbers.h"
#include "serial/PseudoTerminal.h"
#include "serial/Timeouts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel {

namespace {

std::string permissionCause(const std::string& path)
{
    std::string cause = "Permission denied.";
    struct stat st {};
    // The hint about the group is extra: if the device or its group cannot be looked up, the bare
    // cause is still returned.
    if (::stat(path.c_str(), &st) != 0)
        return cause;
    if (const group* g = ::getgrgid(st.st_gid)) {
        const std::string name = g->gr_name;
        cause += " The device belongs to the group '" + name +
                 "'; join it with 'sudo usermod -aG " + name + " $USER', then log in again.";
    }
    return cause;
}

std::string createCause(const std::string& path, int err)
{
    switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return "No such device: " + path;
    case EACCES:
    case EPERM:
        return permissionCause(path);
    case EBUSY:
    case EWOULDBLOCK:
        return kPortInUse;
    default:
        return std::strerror(err);
    }
}

} // namespace

// A rate outside the table returns false and leaves `speed` untouched.
bool PosixPort::speedFor(long baud, speed_t& speed)
{
    switch (baud) {
    case 300:
        speed = B300;
        return true;
    case 600:
        speed = B600;
        return true;
    case 1200:
        speed = B1200;
        return true;
    case 2400:
        speed = B2400;
        return true;
    case 4800:
        speed = B4800;
        return true;
    case 9600:
        speed = B9600;
        return true;
    case 19200:
        speed = B19200;
        return true;
    case 38400:
        speed = B38400;
        return true;
    case 57600:
        speed = B57600;
        return true;
    case 115200:
        speed = B115200;
        return true;
    case 230400:
        speed = B230400;
        return true;
    default:
        return false;
    }
}

std::unique_ptr<PosixPort> PosixPort::open(const std::string& path, const std::string& baudText,
                                           OpenError& error, DrainBy drainBy, Clock* clock)
{
    error = {};
    if (path.empty()) {
        error = {OpenStep::Create, "No port name was given."};
        return nullptr;
    }
    std::unique_ptr<PosixPort> port(new PosixPort);
    // O_NOCTTY keeps the device from becoming the controlling terminal, O_CLOEXEC keeps it out of
    // programs started later, and O_NONBLOCK lets drainInput() stop when nothing is waiting.
    port->m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (port->m_fd < 0) {
        error = {OpenStep::Create, createCause(path, errno)};
        return nullptr;
    }
    // No sharing with other programs: an advisory lock for programs that honour
    // it, and TIOCEXCL for those that only open the device.
    if (::flock(port->m_fd, LOCK_EX | LOCK_NB) != 0) {
        error = {OpenStep::Create, createCause(path, EBUSY)};
        port->restoreAndClose();
        return nullptr;
    }
    if (::tcgetattr(port->m_fd, &port->m_saved) != 0) {
        error = {OpenStep::GetState, std::string(path) + " is not a serial port."};
        port->restoreAndClose();
        return nullptr;
    }
    // Set only after tcgetattr() succeeded; before that, restoreAndClose() would write back
    // settings that were never read.
    port->m_haveSaved = true;
    ::ioctl(port->m_fd, TIOCEXCL);

    const long baud = textToLong(baudText);
    speed_t speed{};
    if (!speedFor(baud, speed)) {
        error = {OpenStep::SetState, "The rate " + baudText + " is not supported."};
        port->restoreAndClose();
        return nullptr;
    }
    termios working = port->m_saved;
    ::cfmakeraw(&working);
    working.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    // CLOCAL ignores the modem control lines, and CREAD turns the receiver on.
    working.c_cflag |= CS8 | CLOCAL | CREAD;
    // VMIN 1 on a non-blocking descriptor: an empty terminal answers EAGAIN, so
    // a read of 0 bytes only ever means the line hung up (with VMIN 0 an empty
    // terminal also reads 0, which would pass for a hang-up).
    working.c_cc[VMIN] = 1;
    working.c_cc[VTIME] = 0;
    if (::cfsetispeed(&working, speed) != 0 || ::cfsetospeed(&working, speed) != 0 ||
        ::tcsetattr(port->m_fd, TCSANOW, &working) != 0) {
        error = {OpenStep::SetState,
                 std::string("The device refused the settings: ") + std::strerror(errno)};
        port->restoreAndClose();
        return nullptr;
    }
    port->m_baud = baud;
    if (drainBy == DrainBy::LineModel || (drainBy == DrainBy::Auto && isPseudoTerminal(port->m_fd)))
        port->modelLine(baud, clock);
    // Bytes received before the new settings took hold may be garbled, so they are dropped before
    // the caller can read them.
    port->discardInput();
    return port;
}

PosixPort::~PosixPort()
{
    restoreAndClose();
}

void PosixPort::discardInput()
{
    if (m_fd < 0)
        return;
    ::tcflush(m_fd, TCIFLUSH);
    // Reading until empty also finds a line that has already hung up, which the flush alone would
    // not record.
    drainInput();
}

bool PosixPort::drain()
{
    // On a dead line without a model the base version returns false at once, so tcdrain() is not
    // tried.
    if (modelsLine() || disconnected())
        return FdPort::drain();
    return drainTerminal();
}

bool PosixPort::drainTerminal()
{
    // tcdrain() has no time-out of its own: wait for the output queue to empty
    // under a deadline first, then let tcdrain() see the last byte out.
    int queued = 0;
    // Without a count the loop below is skipped and tcdrain() alone does the waiting.
    if (::ioctl(m_fd, TIOCOUTQ, &queued) != 0)
        queued = 0;
    Clock& c = clock();
    // The write time-out plus the line time of the queue. By the rule in Port, 960 bytes at 9600
    // baud get 50 + 10 x 960 = 9650 ms and 1000 ms of line time, 10.65 s in all.
    const std::int64_t untilUs =
        c.nowUs() + Timeouts::writeTotal(queued) * 1000 + LineModel::lineTimeUs(queued, m_baud);
    while (queued > 0) {
        const std::int64_t leftUs = untilUs - c.nowUs();
        if (leftUs <= 0)
            return false;
        const std::int64_t expectedUs = LineModel::lineTimeUs(queued, m_baud);
        // Sleeps about as long as the queue needs, cut to the time left but never under 1000 us,
        // so the loop does not spin: one byte at 115200 expects 87 us and waits 1000.
        c.pauseUs(std::max<std::int64_t>(std::min(expectedUs, leftUs), 1000));
        if (::ioctl(m_fd, TIOCOUTQ, &queued) != 0)
            queued = 0;
    }
    int rc;
    do {
        rc = ::tcdrain(m_fd);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 && (errno == EIO || errno == ENXIO))
        m_hungUp = true;
    return rc == 0;
}

void PosixPort::restoreAndClose()
{
    if (m_fd < 0)
        return;
    // The settings go back while the lock is still held, so the next program to take it does not
    // have them changed underneath it.
    if (m_haveSaved) {
        ::tcsetattr(m_fd, TCSANOW, &m_saved);
        ::ioctl(m_fd, TIOCNXCL);
    }
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    // Makes a second call do nothing, as when the destructor runs after a failed open().
    m_fd = -1;
}

} // namespace tavrel
