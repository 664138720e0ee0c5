#include "serial/TcpPort.h"

#include "protocol/Numbers.h"
#include "serial/FdIo.h"
#include "serial/TcpConnect.h"

#include <cstring>

namespace tavrel {

namespace {

bool splitHostPort(const std::string& rest, std::string& host, std::string& port)
{
    const auto colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= rest.size())
        return false;
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    return true;
}

// A TCP port number: decimal digits only, 1 to 65535.
bool validPortNumber(const std::string& text)
{
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long number = std::stol(text);
    return number >= 1 && number <= 65535;
}

} // namespace

bool TcpPort::isTcpName(const std::string& name)
{
    return name.rfind(kScheme, 0) == 0;
}

std::unique_ptr<TcpPort> TcpPort::open(const std::string& name, const std::string& baudText,
                                       OpenError& error, Clock* clock)
{
    error = {};
    std::string host, service;
    if (!isTcpName(name) || !splitHostPort(name.substr(std::strlen(kScheme)), host, service)) {
        error = {OpenStep::Create, "A network port is written socket://HOST:PORT."};
        return nullptr;
    }
    if (!validPortNumber(service)) {
        error = {OpenStep::Create,
                 "The network port " + service + " is not a number from 1 to 65535."};
        return nullptr;
    }
    std::string cause;
    const int fd = connectTcp(host, service, kConnectTimeoutMs, cause);
    if (fd < 0) {
        error = {OpenStep::Create, cause};
        return nullptr;
    }
    std::unique_ptr<TcpPort> port(new TcpPort);
    port->m_fd = fd;
    port->modelLine(textToLong(baudText), clock);
    return port;
}

TcpPort::~TcpPort()
{
    if (m_fd >= 0)
        fdio::closeFd(m_fd);
}

} // namespace tavrel
