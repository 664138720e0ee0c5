#pragma once

// A serial server on loopback that exports a pseudo-terminal (the emulator's)
// over RFC 2217, as a lab exports a module:
//   Ser2net: Debian's ser2net, with a YAML file the fixture writes, listening
//            on 127.0.0.1 only;
//   PythonExample: python3-serial's example server (rfc2217_server.py), run
//            by rfc2217_loopback_server.py on 127.0.0.1 only.
// A server that is not installed leaves skipReason() set. The server ends with
// the fixture (SIGTERM, then SIGKILL); the Python one also ends by itself when
// the test process is gone or after a minute. The benchmarks use it too.

#include "emulatorlink/ChildProcess.h"

#include <memory>
#include <string>

namespace tavrel::test {

class SerialServer {
public:
    enum class Kind { Ser2net, PythonExample };

    // `device` is the terminal to export; `folder` holds the server's files.
    SerialServer(Kind kind, const std::string& device, const std::string& folder,
                 std::string extraYaml = {});
    ~SerialServer() { stop(); }
    SerialServer(const SerialServer&) = delete;
    SerialServer& operator=(const SerialServer&) = delete;

    // Why the server cannot be tested here (it is not installed), or empty.
    const std::string& skipReason() const { return m_skip; }
    // Why it did not start, or empty.
    const std::string& error() const { return m_error; }
    bool ready() const { return m_skip.empty() && m_error.empty(); }
    // "rfc2217://127.0.0.1:PORT"
    std::string portName() const { return "rfc2217://127.0.0.1:" + std::to_string(m_port); }
    int port() const { return m_port; }
    static const char* kindName(Kind kind);
    void stop() { m_child.reset(); }

private:
    void startSer2net(const std::string& device, const std::string& folder,
                      const std::string& extraYaml);
    void startPython(const std::string& device);

    std::unique_ptr<ChildProcess> m_child;
    int m_port = 0;
    std::string m_skip;
    std::string m_error;
};

} // namespace tavrel::test
