/*
 * Swaps a Qt socket notifier when the watched descriptor changes and leaves it alone otherwise, so
 * it can be called repeatedly without rebuilding the connection.
 */
#include "lines/SocketWatch.h"

namespace tavrel::emulator {

void watchSocket(std::unique_ptr<QSocketNotifier>& notifier, int fd, QSocketNotifier::Type type,
                 QObject* owner, std::function<void()> slot)
{
    if (notifier && notifier->socket() == fd)
        return;
    notifier.reset();
    if (fd < 0)
        return;
    notifier = std::make_unique<QSocketNotifier>(fd, type);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, owner, std::move(slot));
}

} // namespace tavrel::emulator
