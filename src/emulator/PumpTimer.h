#pragma once

#include <QObject>
#include <cstdint>
#include <memory>

namespace tavrel::emulator {

// A one-shot timer to the nanosecond on the monotonic clock, for the paced
// line: a byte at 115200 baud takes 87 us, and a QTimer counts whole
// milliseconds, which would hold every answer back by up to one. Where the
// system has no finer timer for an event loop (Windows), a precise QTimer.
class PumpTimer : public QObject {
    Q_OBJECT
public:
    PumpTimer();
    ~PumpTimer() override;
    PumpTimer(const PumpTimer&) = delete;
    PumpTimer& operator=(const PumpTimer&) = delete;

    // Fires once at dueNs (steady clock nanoseconds), or at once when that
    // has passed; replaces any earlier start.
    void startAt(std::int64_t dueNs);

signals:
    void timeout();

private:
    void fired();
    int m_fd = -1;
    std::unique_ptr<QObject> m_source; // what wakes the loop
};

} // namespace tavrel::emulator
