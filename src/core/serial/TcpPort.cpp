/*
 * Opens a TCP connection as a port and judges, after a hang-up, whether the far end was already in
 * use. open() leaves the socket in m_fd, which the destructor closes, and sets up the line model
 * from the chosen rate.
 */
#include "serial/TcpPort.h"

#include "protocol/Numbers.h"
#include "serial/FdIo.h"
#include "serial/NetworkName.h"
#include "serial/TcpConnect.h"

namespace tavrel {

bool TcpPort::isTcpName(const std::string& name)
{
    return name.rfind(kScheme, 0) == 0;
}

std::unique_ptr<TcpPort> TcpPort::open(const std::string& name, const std::string& baudText,
                                       OpenError& error, Clock* clock)
{
    error = {};
    NetworkName where;
    if (!parseNetworkName(name, kScheme, where, error))
        return nullptr;
    std::string cause;
    const int fd = connectTcp(where.host, where.service, kConnectTimeoutMs, cause);
    if (fd < 0) {
        error = {OpenStep::Create, cause};
        return nullptr;
    }
    std::unique_ptr<TcpPort> port(new TcpPort);
    port->m_fd = fd;
    port->modelLine(textToLong(baudText), clock);
    return port;
}

bool TcpPort::closedBeforeAnyByte() const
{
    if (!m_hungUp)
        return false;
    // Tested first: a server that says so has sent bytes, and the test below wants a far end that
    // was never heard.
    if (saysPortInUse(firstWords()))
        return true;
    return !heardFromFarEnd() && closedSoonAfterFirstWrite(kInUseWindowMs);
}

TcpPort::~TcpPort()
{
    if (m_fd >= 0)
        fdio::closeFd(m_fd);
}

} // namespace tavrel
