#pragma once

#include "lines/ComPolling.h"
#include "lines/Line.h"

#include <QTimer>
#include <QWinEventNotifier>
#include <deque>
#include <memory>
#include <string>

struct _OVERLAPPED;

namespace tavrel::emulator {

// The module on a COM port: one end of a null-modem cable, or of a virtual
// pair whose other end the console opens. A COM port has no descriptor the
// event loop can watch: the line waits on the port's "character received"
// event where the driver gives one, and since that is not to be relied on
// (Wine never raises it for a port on a terminal) it also looks at the port
// on a timer, less often the longer it is quiet (ComPolling). It holds at most kHeld bytes the
// module has no room for yet, so a fast writer is held back by the port's own buffers. Windows
// only.
class ComLine : public Line {
public:
    static constexpr long kDefaultBaud = 115200;
    static constexpr std::size_t kHeld = 4096;
    static constexpr unsigned long kCancelWaitMs = 1000;
    // Wake-ups in a row with nothing to read before the event is no longer waited on.
    static constexpr int kEmptyWakeups = 20;

    // Opens `port` for itself alone at `baud` (0: kDefaultBaud), 8N1, no flow
    // control. Null with the reason in `error`.
    static std::unique_ptr<ComLine> create(const std::string& port, long baud, std::string& error);
    ~ComLine() override;

    int readFd() const override { return -1; }
    void onReadable(std::vector<std::uint8_t>& in, std::size_t max) override;
    bool inputWaiting() const override { return !m_held.empty(); }
    // Whatever is on the other end: a COM port cannot tell who is there.
    bool attached() const override { return false; }
    // The rate the port runs at: the console must open it at the same one.
    long clientBaud() const override { return m_baud; }
    // Drops what waits in both directions, as a pulled cable loses it.
    void hangUp() override;

protected:
    int dataFd() const override { return -1; }
    bool reachable() const override { return m_handle != nullptr; }
    long writeSome(const std::uint8_t* data, std::size_t n) override;
    void lost() override { hangUp(); }

private:
    ComLine(void* handle, long baud);
    // Takes what the port holds; true when bytes came.
    bool poll();
    // The port's event for a received character: waited for in the event
    // loop, its arrival taken at once.
    void waitForCharacter();
    void characterCame();
    void endEventWait();
    void* m_handle; // the port's HANDLE
    long m_baud;
    std::deque<std::uint8_t> m_held;
    QTimer m_timer;
    int m_quietPolls = ComPolling::kBusyPolls; // at the quiet pace until a byte comes
    std::unique_ptr<QWinEventNotifier> m_event;
    void* m_eventHandle = nullptr;            // the event WaitCommEvent sets
    std::unique_ptr<_OVERLAPPED> m_waitState; // the pending wait's
    unsigned long m_eventMask = 0;            // what the wait found
    bool m_waiting = false;
    int m_emptyWakeups = 0;
    bool m_eventsSeen = false; // the port has shown that it raises the event
};

} // namespace tavrel::emulator
