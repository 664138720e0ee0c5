#include "PumpTimer.h"

#include <QSocketNotifier>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace tavrel::emulator {

PumpTimer::PumpTimer()
{
    // CLOCK_MONOTONIC is the clock monotonicNs() reads, the emulator's "now".
    m_fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0)
        return;
    auto notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, &PumpTimer::fired);
    m_source = std::move(notifier);
}

PumpTimer::~PumpTimer()
{
    m_source.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void PumpTimer::startAt(std::int64_t dueNs)
{
    if (m_fd < 0)
        return;
    // An absolute time of 0 would disarm the timer: one already passed is 1 ns.
    const std::int64_t at = dueNs > 0 ? dueNs : 1;
    itimerspec due{};
    due.it_value.tv_sec = static_cast<time_t>(at / 1'000'000'000);
    due.it_value.tv_nsec = static_cast<long>(at % 1'000'000'000);
    ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &due, nullptr);
}

void PumpTimer::fired()
{
    std::uint64_t expirations = 0;
    if (::read(m_fd, &expirations, sizeof expirations) != sizeof expirations)
        return; // a timer re-armed since it fired has nothing to say yet
    emit timeout();
}

} // namespace tavrel::emulator
