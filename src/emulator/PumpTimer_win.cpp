/*
 * Runs the paced line's one-shot timer on a QTimer: startAt() turns an absolute due time into a
 * wait from now, and the expiry is passed on through fired() as timeout().
 */
#include "PumpTimer.h"

#include "serial/Monotonic.h"

#include <QTimer>

namespace tavrel::emulator {

namespace {

QTimer* timerOf(QObject* source)
{
    // Holds because the constructor stores nothing but a QTimer in m_source.
    return static_cast<QTimer*>(source);
}

} // namespace

PumpTimer::PumpTimer()
{
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer.get(), &QTimer::timeout, this, &PumpTimer::fired);
    m_source = std::move(timer);
}

PumpTimer::~PumpTimer() = default;

void PumpTimer::startAt(std::int64_t dueNs)
{
    const std::int64_t now = monotonicNs();
    // Whole milliseconds, rounded up: never before the byte is due.
    const std::int64_t waitNs = dueNs > now ? dueNs - now : 0;
    // A wait of 87,000 ns becomes 1 ms and a due time already passed becomes 0, which fires on the
    // next turn of the loop. Starting a running QTimer replaces its earlier wait.
    timerOf(m_source.get())->start(static_cast<int>((waitNs + 999'999) / 1'000'000));
}

void PumpTimer::fired()
{
    emit timeout();
}

} // namespace tavrel::emulator
