#pragma once

#include "serial/FdPort.h"

#include <memory>
#include <string>

namespace tavrel {

// A serial port shared over the network (for example by ser2net), named
// "socket://HOST:PORT". The remote end sets its own rate; the console takes
// the chosen rate as that line's, and drain() waits for a line model at it:
// the kernel's account ends at the network, not at the far UART. A rate of
// 0 or an unreadable one means no line model (drain() returns at once).
class TcpPort : public FdPort {
public:
    static constexpr const char* kScheme = "socket://";
    static constexpr int kConnectTimeoutMs = 3000;

    static bool isTcpName(const std::string& name);
    // The line model, if any, is timed on `clock` (the port's own steady clock when null).
    [[nodiscard]] static std::unique_ptr<TcpPort> open(const std::string& name,
                                                       const std::string& baudText,
                                                       OpenError& error, Clock* clock = nullptr);
    ~TcpPort() override;

    void discardInput() override { drainInput(); }
    // A server of one client at a time (the emulator among them) closes a
    // second connection at once, before it takes a byte, or says so and
    // closes (ser2net). No time is spent watching for that at open; the
    // first command finds it: the line closed without a byte from the far
    // end within kInUseWindowMs of the first write, or after words saying
    // the port is in use. A far end that took the bytes of a longer while
    // and then closed closed the line.
    bool closedBeforeAnyByte() const override;
    static constexpr std::int64_t kInUseWindowMs = 500;

private:
    TcpPort() = default;
};

} // namespace tavrel
