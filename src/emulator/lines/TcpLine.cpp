/*
 * Opens a TCP listener with the system's default receive buffer and turns off send delay for each
 * client it takes.
 */
#include "lines/TcpLine.h"

#include "lines/SocketIo.h"

namespace tavrel::emulator {

std::unique_ptr<TcpLine> TcpLine::create(const std::string& host, int port, std::string& error)
{
    int bound = 0;
    const int fd = socketio::listenTcp(host, port, 0, bound, error);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<TcpLine>(new TcpLine(fd, bound));
}

bool TcpLine::adopted(int fd)
{
    socketio::noDelay(fd);
    return true;
}

} // namespace tavrel::emulator
