/*
 * Runs the life of one client on a listening socket: accept, preamble, data, hang-up.
 * onAcceptable() empties the queue of waiting connections, keeping one and closing the others.
 * onReadable() passes on no data until the subclass's preambleDone() agrees, and tick() limits how
 * long that may take. Every ending goes through hangUp(), which frees the place and tells the
 * subclass through left().
 */
#include "lines/SocketLine.h"

#include "emulatorlink/LinkHello.h"
#include "lines/SocketIo.h"
#include "serial/Monotonic.h"

#include <cstring>

namespace tavrel::emulator {

SocketLine::~SocketLine()
{
    // The subclass part is already destroyed here, so this reaches SocketLine's own left(), not an
    // override.
    hangUp();
    if (m_listen >= 0)
        socketio::close(m_listen);
}

void SocketLine::onAcceptable()
{
    // A client that closed the port and opens it again at once finds it free.
    if (m_client >= 0 && socketio::hasLeft(m_client))
        hangUp();
    for (;;) {
        const int fd = socketio::acceptClient(m_listen);
        if (fd < 0)
            return; // nobody else waits
        if (m_client >= 0) {
            socketio::close(fd); // one client at a time: the new one is refused unread
            continue;
        }
        m_client = fd;
        // Starts the time limit that tick() checks, so it must come from the same clock as
        // tick()'s nowMs.
        m_attachedMs = monotonicMs();
        if (!adopted(fd))
            hangUp();
    }
}

void SocketLine::onReadable(std::vector<std::uint8_t>& in, std::size_t max)
{
    // With max 0 a receive would return 0 and look like a client that left. preambleDone() comes
    // last because it reads from the socket and may hang up.
    if (m_client < 0 || max == 0 || !preambleDone(m_client))
        return;
    std::uint8_t chunk[4096];
    const long r = socketio::receive(m_client, chunk, max < sizeof chunk ? max : sizeof chunk);
    if (r > 0)
        in.insert(in.end(), chunk, chunk + r);
    else if (r != socketio::kLater)
        hangUp(); // the client left; wait for the next
}

long SocketLine::writeSome(const std::uint8_t* data, std::size_t n)
{
    return socketio::send(m_client, data, n);
}

SocketLine::Preamble SocketLine::takePreambleLine(int fd, std::string& line, std::size_t max)
{
    // Looked at first, so that no byte of the line is taken with the preamble.
    char peek[256];
    // With max 10 and "AB" already in `line`, room is 8. If the peek finds "CD\nXY", take is 3:
    // "CD" is appended, the line end is dropped and "XY" stays in the socket.
    const std::size_t room = max > line.size() ? max - line.size() : 0;
    const std::size_t want = room < sizeof peek ? room : sizeof peek;
    if (want == 0)
        return Preamble::Bad;
    const long n = socketio::receive(fd, peek, want, true);
    if (n == socketio::kLater)
        return Preamble::More;
    if (n <= 0)
        return Preamble::Bad;
    const void* end = std::memchr(peek, '\n', static_cast<std::size_t>(n));
    const std::size_t take =
        end ? static_cast<std::size_t>(static_cast<const char*>(end) - peek) + 1
            : static_cast<std::size_t>(n);
    char got[sizeof peek];
    // These bytes were just seen by the peek, so any other count means the connection broke.
    if (socketio::receive(fd, got, take) != static_cast<long>(take))
        return Preamble::Bad;
    line.append(got, end ? take - 1 : take);
    // The line end counts towards `max`: a line that has reached `max` bytes without one can no
    // longer be completed.
    if (!end)
        return line.size() >= max ? Preamble::Bad : Preamble::More;
    return Preamble::Done;
}

std::optional<long> SocketLine::helloOf(Client client, const std::string& line)
{
    if (client == Client::Line)
        return link::parseHello(line);
    // The 0 is a present value, so a caller testing the optional accepts the client; only nullopt
    // refuses it.
    return line == link::kControlHello ? std::optional<long>(0) : std::nullopt;
}

void SocketLine::tick(std::int64_t nowMs)
{
    // A client attached at 10000 is hung up on at the first tick from 15000 on, unless greeted()
    // is true by then.
    if (m_client >= 0 && !greeted() && nowMs - m_attachedMs >= kHelloMs)
        hangUp();
}

void SocketLine::hangUp()
{
    dropOutput();
    // Without a client there is nothing to close, so repeated calls run left() once per client.
    if (m_client < 0)
        return;
    socketio::close(m_client);
    // Cleared before left(), so the subclass already sees the line as free.
    m_client = -1;
    left();
}

} // namespace tavrel::emulator
