#pragma once

#include "serial/FdPort.h"

#include <memory>
#include <string>

namespace tavrel {

// A serial port shared over the network (for example by ser2net), named
// "socket://HOST:PORT". The rate is the remote end's business.
class TcpPort : public FdPort {
public:
    static constexpr const char* kScheme = "socket://";
    static constexpr int kConnectTimeoutMs = 3000;

    static bool isTcpName(const std::string& name);
    static std::unique_ptr<TcpPort> open(const std::string& name, OpenError& error);
    ~TcpPort() override;

    void discardInput() override { drainInput(); }

private:
    TcpPort() = default;
};

} // namespace tavrel
