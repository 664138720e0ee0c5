#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace tavrel::emulator {

// Keeps `notifier` on `fd` (a new one when the descriptor changed, none for
// -1), calling `slot` in `owner`'s thread when the descriptor is ready.
void watchSocket(std::unique_ptr<QSocketNotifier>& notifier, int fd, QSocketNotifier::Type type,
                 QObject* owner, std::function<void()> slot);

} // namespace tavrel::emulator
