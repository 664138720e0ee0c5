#pragma once

#include <QObject>
#include <memory>

namespace tavrel::emulator {

// The requests the system makes of the emulator from outside: end (Ctrl-C,
// SIGTERM; on Windows also the console window closing) and write the
// screenshot now (SIGUSR1, where there is one). The system's handler only
// makes a note; the signals are emitted in the event loop. One per process.
class SignalWatch : public QObject {
    Q_OBJECT
public:
    SignalWatch();
    ~SignalWatch() override;
    // Installs the handlers; false when that cannot be done.
    bool install();

signals:
    void endAsked();
    void screenshotAsked();

private:
    void take();
    std::unique_ptr<QObject> m_notifier;
};

} // namespace tavrel::emulator
