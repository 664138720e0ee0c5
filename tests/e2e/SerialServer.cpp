#include "SerialServer.h"

#include "serial/Monotonic.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tavrel::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kPyserialModule = "/usr/lib/python3/dist-packages/serial/rfc2217.py";
constexpr const char* kExample = "/usr/share/doc/python3-serial/examples/rfc2217_server.py";
constexpr int kStartMs = 5000;

std::string findSer2net()
{
    for (const char* path : {"/usr/sbin/ser2net", "/usr/bin/ser2net"})
        if (::access(path, X_OK) == 0)
            return path;
    return {};
}

// A TCP port on loopback nothing listens on now (the system's pick).
int freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// Whether something listens on 127.0.0.1:port, from the kernel's table (no
// connection is made: the server would count it as its one client).
bool listensOnLoopback(int port)
{
    std::ifstream table("/proc/net/tcp");
    char want[32];
    std::snprintf(want, sizeof want, "0100007F:%04X", port);
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream words(line);
        std::string slot, local, remote, state;
        words >> slot >> local >> remote >> state;
        if (local == want && state == "0A")
            return true;
    }
    return false;
}

} // namespace

const char* SerialServer::kindName(Kind kind)
{
    return kind == Kind::Ser2net ? "ser2net" : "python3-serial's rfc2217_server.py";
}

SerialServer::SerialServer(Kind kind, const std::string& device, const std::string& folder,
                           std::string extraYaml)
{
    if (kind == Kind::Ser2net)
        startSer2net(device, folder, extraYaml);
    else
        startPython(device);
}

void SerialServer::startSer2net(const std::string& device, const std::string& folder,
                                const std::string& extraYaml)
{
    const std::string program = findSer2net();
    if (program.empty()) {
        m_skip = "ser2net is not installed (scripts/setup.sh installs it)";
        return;
    }
    m_port = freeLoopbackPort();
    const std::string yaml = folder + "/ser2net.yaml";
    std::ofstream(yaml) << "%YAML 1.1\n---\n"
                        << "connection: &module\n"
                        << "  accepter: telnet(rfc2217),tcp,127.0.0.1," << m_port << "\n"
                        << "  connector: serialdev," << device << ",115200n81,local\n"
                        << "  options:\n"
                        << "    kickolduser: false\n"
                        // Bytes from the module go on at once, not after a
                        // wait for more (an answer byte is a whole answer).
                        << "    chardelay: false\n"
                        // Its default buffer from the line is so small that a
                        // block of Get File crosses in many slow pieces.
                        << "    dev-to-net-bufsize: 4096\n"
                        << extraYaml;
    m_child = ChildProcess::start(program, {"-n", "-u", "-c", yaml, "-P", folder + "/ser2net.pid"},
                                  m_error);
    if (!m_child)
        return;
    const std::int64_t until = monotonicMs() + kStartMs;
    while (!listensOnLoopback(m_port)) {
        if (!m_child->running() || monotonicMs() > until) {
            m_error = "ser2net did not listen on 127.0.0.1:" + std::to_string(m_port);
            m_child.reset();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void SerialServer::startPython(const std::string& device)
{
    if (::access(kPython, X_OK) != 0 || ::access(kPyserialModule, R_OK) != 0) {
        m_skip = "python3-serial is not installed (scripts/setup.sh installs it)";
        return;
    }
    // Without the example (a system that leaves out /usr/share/doc) the
    // script serves with the module's own PortManager and says so.
    const std::string example = ::access(kExample, R_OK) == 0 ? kExample : "-";
    m_child = ChildProcess::start(kPython, {TAVREL_RFC2217_SERVER, example, device, "60"}, m_error);
    std::string line;
    if (!m_child || !m_child->readFirstLine(kStartMs, line, m_error)) {
        m_child.reset();
        return;
    }
    if (line.rfind("PORT ", 0) != 0) {
        m_error = "the server said: " + line;
        m_child.reset();
        return;
    }
    m_port = std::stoi(line.substr(5));
}

} // namespace tavrel::test
