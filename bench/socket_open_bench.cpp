// What opening a socket:// port costs beside the bare TCP connection it
// makes: the open must cost no more than the connect (no watching the new
// connection for a server that closes it). Both against a listener on
// loopback that accepts every connection and keeps it until the next.
#include "serial/TcpConnect.h"
#include "serial/TcpPort.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tavrel::bench {
namespace {

class Listener {
public:
    Listener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(m_fd, 64) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] {
            int held = -1;
            for (;;) {
                const int peer = ::accept(m_fd, nullptr, nullptr);
                if (peer < 0 || m_stop)
                    break;
                if (held >= 0)
                    ::close(held);
                held = peer;
            }
            if (held >= 0)
                ::close(held);
        });
    }
    ~Listener()
    {
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_fd);
    }
    std::string port() const { return std::to_string(m_port); }

private:
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void BM_PlainConnect(benchmark::State& state)
{
    Listener listener;
    for (auto _ : state) {
        std::string cause;
        const int fd = connectTcp("127.0.0.1", listener.port(), TcpPort::kConnectTimeoutMs, cause);
        if (fd < 0) {
            state.SkipWithError(cause.c_str());
            break;
        }
        ::close(fd);
    }
}
BENCHMARK(BM_PlainConnect)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SocketPortOpen(benchmark::State& state)
{
    Listener listener;
    const std::string name = std::string(TcpPort::kScheme) + "127.0.0.1:" + listener.port();
    for (auto _ : state) {
        OpenError error;
        auto port = TcpPort::open(name, "115200", error);
        if (!port) {
            state.SkipWithError(error.cause.c_str());
            break;
        }
    }
}
BENCHMARK(BM_SocketPortOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tavrel::bench
