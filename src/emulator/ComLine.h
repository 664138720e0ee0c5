#pragma once

#include "Line.h"

#include <memory>
#include <string>

class QSerialPort;

namespace tavrel::emulator {

// The module on a COM port: one end of a null-modem cable, or of a virtual
// pair whose other end the console opens. A COM port has no descriptor the
// loop can watch: the port tells the line when bytes arrived, and the line
// holds at most kHeld of them until the loop has room, so a fast writer is
// held back by the port's own buffers. Windows only.
class ComLine : public Line {
public:
    static constexpr long kDefaultBaud = 115200;
    static constexpr long kHeld = 4096;

    // Opens `port` for itself alone at `baud` (0: kDefaultBaud), 8N1, no flow
    // control. Null with the reason in `error`.
    static std::unique_ptr<ComLine> create(const std::string& port, long baud, std::string& error);
    ~ComLine() override;

    int readFd() const override { return -1; }
    void onReadable(std::vector<std::uint8_t>& in, std::size_t max) override;
    bool inputWaiting() const override;
    // Whatever is on the other end: a COM port cannot tell who is there.
    bool attached() const override { return false; }
    // The rate the port runs at: the console must open it at the same one.
    long clientBaud() const override { return m_baud; }
    // Drops what waits in both directions, as a pulled cable loses it.
    void hangUp() override;

protected:
    int dataFd() const override { return -1; }
    bool reachable() const override;
    long writeSome(const std::uint8_t* data, std::size_t n) override;
    void lost() override { hangUp(); }

private:
    ComLine(std::unique_ptr<QSerialPort> port, long baud);
    std::unique_ptr<QSerialPort> m_port;
    long m_baud;
};

} // namespace tavrel::emulator
