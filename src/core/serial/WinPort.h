#pragma once

#include "serial/CommApi.h"
#include "serial/Port.h"

#include <memory>
#include <string>

namespace tavrel {

// A COM port on Windows, opened for exclusive use at the chosen rate, 8 data
// bits, no parity, one stop bit, with the driver's own time-outs doing the
// read and write rule of Port. The settings the port had at open are put
// back at close. Windows only.
//
// A line that went away (adapter unplugged; under Wine, the terminal behind
// the COM name closed) is a disconnect: a read that comes back short, or a
// transfer that fails, asks the driver for the line's state, and when even
// that fails every later read and write returns at once.
class WinPort : public Port {
public:
    static constexpr DWORD kQueueSize = 10000;
    static constexpr DWORD kDrainPollMs = 1;

    // The COMMTIMEOUTS that carry the read and write rule.
    static COMMTIMEOUTS timeouts();
    // The name handed to CreateFileW: a bare "COMn" gets the device
    // namespace prefix (\\.\COMn), which ports from COM10 on need; any other
    // text goes as typed.
    static std::wstring deviceName(const std::string& portText);

    [[nodiscard]] static std::unique_ptr<WinPort> open(const std::string& portText,
                                                       const std::string& baudText,
                                                       OpenError& error,
                                                       CommApi& api = systemCommApi());
    ~WinPort() override;
    WinPort(const WinPort&) = delete;
    WinPort& operator=(const WinPort&) = delete;

    [[nodiscard]] int write(const std::uint8_t* data, int n) override;
    int read(std::uint8_t* buf, int n) override;
    [[nodiscard]] bool drain() override;
    void discardInput() override;
    bool disconnected() const override { return m_gone; }

    // The settings applied at open.
    const DCB& workingState() const { return m_working; }

private:
    WinPort(CommApi& api, HANDLE handle) : m_api(api), m_handle(handle) {}
    // Whether the driver still answers for the line; marks it gone if not.
    bool lineStillThere();
    void restoreAndClose();

    CommApi& m_api;
    HANDLE m_handle;
    DCB m_saved{};
    DCB m_working{};
    bool m_haveSaved = false;
    bool m_gone = false;
};

} // namespace tavrel
