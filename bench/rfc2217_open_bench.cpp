// What opening an rfc2217:// port costs beside the bare TCP connection it
// makes, against ser2net on loopback exporting a pseudo-terminal: the Telnet
// negotiation and the five settings with their answers, one round trip each
// way. The open must cost under 20 ms more than the connect.
#include "SerialServer.h"
#include "serial/Rfc2217Port.h"
#include "serial/TcpConnect.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <pty.h>
#include <thread>
#include <unistd.h>

namespace tavrel::bench {
namespace {

using test::SerialServer;

// ser2net on a pseudo-terminal of its own, for the whole program.
struct Lab {
    int master = -1;
    std::filesystem::path folder;
    std::unique_ptr<SerialServer> server;
    std::string problem;

    Lab()
    {
        int slave = -1;
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
            problem = "no pseudo-terminal";
            return;
        }
        ::close(slave);
        folder = std::filesystem::temp_directory_path() /
                 ("tavrel-bench-ser2net-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        server = std::make_unique<SerialServer>(SerialServer::Kind::Ser2net, name, folder.string());
        problem = server->skipReason().empty() ? server->error() : server->skipReason();
    }
    ~Lab()
    {
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        if (master >= 0)
            ::close(master);
    }
};

Lab& lab()
{
    static Lab instance;
    return instance;
}

// ser2net takes a moment to free its one client's place after a close.
void letTheServerLetGo()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void BM_PlainConnect(benchmark::State& state)
{
    if (!lab().problem.empty()) {
        state.SkipWithError(lab().problem.c_str());
        return;
    }
    const std::string port = std::to_string(lab().server->port());
    for (auto _ : state) {
        std::string cause;
        const int fd = connectTcp("127.0.0.1", port, Rfc2217Port::kConnectTimeoutMs, cause);
        if (fd < 0) {
            state.SkipWithError(cause.c_str());
            break;
        }
        ::close(fd);
        state.PauseTiming();
        letTheServerLetGo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainConnect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

void BM_Rfc2217PortOpen(benchmark::State& state)
{
    if (!lab().problem.empty()) {
        state.SkipWithError(lab().problem.c_str());
        return;
    }
    for (auto _ : state) {
        OpenError error;
        auto port = Rfc2217Port::open(lab().server->portName(), "115200", error);
        if (!port) {
            state.SkipWithError(error.cause.c_str());
            break;
        }
        state.PauseTiming();
        port.reset();
        letTheServerLetGo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Rfc2217PortOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

} // namespace
} // namespace tavrel::bench
