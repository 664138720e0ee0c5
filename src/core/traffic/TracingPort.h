#pragma once

#include "serial/Clock.h"
#include "serial/Port.h"
#include "serial/PortOpener.h"
#include "traffic/TrafficSink.h"

#include <memory>

namespace tavrel {

// A port that records its traffic: every chunk a write accepted (timed when
// the write began) and every chunk a read returned (timed when it returned),
// on the given clock, counted from when the tracing port was made, after the
// notes the port had from its opening. Everything else goes straight through
// to the port it wraps.
class TracingPort : public Port {
public:
    TracingPort(Port& inner, Clock& clock, TrafficSink& sink);
    // Owns the wrapped port: closing this one closes it.
    TracingPort(std::unique_ptr<Port> inner, Clock& clock, TrafficSink& sink);

    [[nodiscard]] int write(const std::uint8_t* data, int n) override;
    int read(std::uint8_t* buf, int n) override;
    [[nodiscard]] bool drain() override { return m_inner.drain(); }
    void discardInput() override { m_inner.discardInput(); }
    bool disconnected() const override { return m_inner.disconnected(); }
    bool closedBeforeAnyByte() const override { return m_inner.closedBeforeAnyByte(); }

private:
    void record(std::int64_t atUs, Direction direction, const std::uint8_t* data, int n);

    std::unique_ptr<Port> m_owned;
    Port& m_inner;
    Clock& m_clock;
    TrafficSink& m_sink;
    std::int64_t m_openedUs;

    void recordNotes();
};

// An opener whose ports record their traffic into `sink` (which, like the
// clock, must outlive every port it opens).
PortOpener tracingOpener(PortOpener inner, Clock& clock, TrafficSink& sink);

} // namespace tavrel
