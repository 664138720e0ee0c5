/*
 * Stands between a caller and a port, passing each transfer on and handing a copy of the bytes
 * that really moved to the sink. The constructors record the inner port's notes first, so these
 * precede any traffic. All times are counted from m_openedUs, which is read once at construction.
 */
#include "traffic/TracingPort.h"

namespace tavrel {

TracingPort::TracingPort(Port& inner, Clock& clock, TrafficSink& sink)
    : m_inner(inner), m_clock(clock), m_sink(sink), m_openedUs(clock.nowUs())
{
    recordNotes();
}

// m_owned is declared before m_inner and so is initialised first; swapping the two members would
// bind the reference through an empty pointer.
TracingPort::TracingPort(std::unique_ptr<Port> inner, Clock& clock, TrafficSink& sink)
    : m_owned(std::move(inner)), m_inner(*m_owned), m_clock(clock), m_sink(sink),
      m_openedUs(clock.nowUs())
{
    recordNotes();
}

void TracingPort::recordNotes()
{
    for (const std::string& note : m_inner.takeNotes()) {
        TrafficChunk chunk;
        // The time stays at its default of 0, so notes appear at the moment of opening.
        chunk.direction = Direction::Note;
        chunk.bytes.assign(note.begin(), note.end());
        m_sink.record(chunk);
    }
}

int TracingPort::write(const std::uint8_t* data, int n)
{
    // Taken before the call, since a write may block for a while.
    const std::int64_t began = m_clock.nowUs();
    const int accepted = m_inner.write(data, n);
    record(began, Direction::Tx, data, accepted);
    return accepted;
}

int TracingPort::read(std::uint8_t* buf, int n)
{
    const int got = m_inner.read(buf, n);
    record(m_clock.nowUs(), Direction::Rx, buf, got);
    return got;
}

void TracingPort::record(std::int64_t atUs, Direction direction, const std::uint8_t* data, int n)
{
    // A transfer that moved nothing leaves no trace.
    if (n <= 0)
        return;
    TrafficChunk chunk;
    chunk.atUs = atUs - m_openedUs;
    chunk.direction = direction;
    chunk.bytes.assign(data, data + n);
    m_sink.record(chunk);
}

PortOpener tracingOpener(PortOpener inner, Clock& clock, TrafficSink& sink)
{
    return [inner = std::move(inner), &clock, &sink](const std::string& portText,
                                                     const std::string& baudText,
                                                     OpenError& error) -> std::unique_ptr<Port> {
        std::unique_ptr<Port> port = inner(portText, baudText, error);
        if (!port)
            return port;
        return std::make_unique<TracingPort>(std::move(port), clock, sink);
    };
}

} // namespace tavrel
