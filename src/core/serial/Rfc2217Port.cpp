/*
 * Carries a module's bytes over a Telnet stream. Incoming bytes go through pump(), which parts
 * data from Telnet commands: data queues in m_pending for read(), while commands go to m_session
 * and its replies go straight back out. write() encodes the data, sends it and counts the data
 * bytes that went whole, telling the line model so that drain() can wait for them. Discarding
 * input uses the same pump(), so requests from the server are answered then too.
 */
#include "serial/Rfc2217Port.h"

#include "serial/Timeouts.h"

#include <algorithm>
#include <utility>

namespace tavrel {

namespace {

constexpr std::size_t kHeardTextMax = 200;
// A discard takes at most this many chunks already there: a flood cannot hold it.
constexpr int kDiscardChunks = 64;

} // namespace

Rfc2217Port::Rfc2217Port(std::unique_ptr<ByteStream> stream, std::string server, Clock* clock)
    : m_stream(std::move(stream)), m_server(std::move(server)), m_clock(clock)
{
}

bool Rfc2217Port::isRfc2217Name(const std::string& name)
{
    return name.rfind(kScheme, 0) == 0;
}

int Rfc2217Port::pump(std::int64_t untilMs)
{
    std::uint8_t raw[4096];
    const int r = m_stream->receive(raw, sizeof raw, untilMs);
    if (r <= 0)
        return 0;
    std::vector<std::uint8_t> data;
    std::vector<TelnetEvent> events;
    // The decoder keeps its state between calls, so a command cut in two by the network is
    // finished by the next chunk.
    m_codec.decode(raw, static_cast<std::size_t>(r), data, events);
    m_pending.insert(m_pending.end(), data.begin(), data.end());
    for (std::size_t i = 0; i < data.size() && m_heardText.size() < kHeardTextMax; ++i)
        m_heardText += static_cast<char>(data[i]);
    std::vector<std::uint8_t> reply;
    for (const TelnetEvent& e : events)
        m_session.handle(e, reply);
    if (!reply.empty())
        sendRaw(reply);
    // The raw count, not the data count: a chunk of nothing but Telnet commands must not look like
    // a time-out to read().
    return r;
}

void Rfc2217Port::sendRaw(const std::vector<std::uint8_t>& bytes)
{
    const int n = static_cast<int>(bytes.size());
    (void)m_stream->send(bytes.data(), n, m_stream->nowMs() + Timeouts::writeTotal(n));
}

int Rfc2217Port::takePending(std::uint8_t* buf, int n)
{
    const int moved = std::min(n, static_cast<int>(m_pending.size()));
    std::copy_n(m_pending.begin(), moved, buf);
    m_pending.erase(m_pending.begin(), m_pending.begin() + moved);
    return moved;
}

int Rfc2217Port::read(std::uint8_t* buf, int n)
{
    if (n <= 0)
        return 0;
    ReadDeadline deadline(m_stream->nowMs(), n);
    int got = 0;
    for (;;) {
        // Bytes queued by an earlier pump() are taken before any wait, and those that came with
        // the last chunk are still delivered after the stream has closed.
        const int moved = takePending(buf + got, n - got);
        if (moved > 0) {
            got += moved;
            deadline.byteArrived(m_stream->nowMs());
        }
        // Only Telnet's own bytes (a notification) arrived: wait on for data.
        if (got == n || m_stream->closed() || pump(deadline.deadline()) == 0)
            break;
    }
    return got;
}

int Rfc2217Port::write(const std::uint8_t* data, int n)
{
    if (n <= 0 || m_stream->closed())
        return 0;
    const std::int64_t startUs = clock().nowUs();
    std::vector<std::uint8_t> raw;
    TelnetCodec::encode(data, static_cast<std::size_t>(n), raw);
    const int total = static_cast<int>(raw.size());
    const int sent = m_stream->send(raw.data(), total, m_stream->nowMs() + Timeouts::writeTotal(n));
    // The data bytes that went whole; a 255 cut after its first half gets
    // its second, or the server would read a command.
    int accepted = 0;
    int at = 0;
    // For data 65, 255, 66 the wire holds 65, 255, 255, 66. If two bytes went, the 65 counts and
    // the 255 is cut after its first half; once its second half has gone too, the result is 2.
    while (accepted < n) {
        const int width = data[accepted] == telnet::kIac ? 2 : 1;
        if (at + width > sent) {
            if (width == 2 && at + 1 == sent) {
                const std::uint8_t second = telnet::kIac;
                if (m_stream->send(&second, 1, m_stream->nowMs() + Timeouts::kWriteConstant) == 1)
                    ++accepted;
            }
            break;
        }
        at += width;
        ++accepted;
    }
    if (m_line)
        m_line->sent(accepted, startUs);
    return accepted;
}

bool Rfc2217Port::drain()
{
    if (m_stream->closed())
        return false;
    if (m_line)
        m_line->drain();
    return !m_stream->closed();
}

void Rfc2217Port::discardInput()
{
    if (m_stream->closed())
        return;
    // What is here already is stale; so is what the server holds.
    for (int chunk = 0; chunk < kDiscardChunks && pump(m_stream->nowMs()) > 0; ++chunk) {
    }
    // Cleared after the pumping, since each pump() adds its data to the queue.
    m_pending.clear();
    sendRaw(ComPortSession::purgeInput());
}

std::vector<std::string> Rfc2217Port::takeNotes()
{
    return std::exchange(m_notes, {});
}

} // namespace tavrel
