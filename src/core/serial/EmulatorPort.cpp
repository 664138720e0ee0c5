#include "serial/EmulatorPort.h"

#include "serial/ExecutableFolder.h"

#include <unistd.h>

namespace tavrel {

namespace {

const char* const kCannotStart = "The module emulator could not be started: ";

} // namespace

std::unique_ptr<EmulatorPort> EmulatorPort::open(const std::string& baudText, bool headless,
                                                 OpenError& error)
{
    const std::string folder = ownExecutableFolder();
    if (folder.empty()) {
        error = {OpenStep::Create,
                 std::string(kCannotStart) + "the console's own folder is unknown."};
        return nullptr;
    }
    return openProgram(folder + "/" + kProgram, baudText, headless, error);
}

std::unique_ptr<EmulatorPort> EmulatorPort::openProgram(const std::string& program,
                                                        const std::string& baudText, bool headless,
                                                        OpenError& error)
{
    error = {};
    std::vector<std::string> args{"--pty"};
    if (headless)
        args.push_back("--headless");
    // The emulator ends by itself should this process end without closing it.
    args.push_back("--parent");
    args.push_back(std::to_string(::getpid()));
    std::string why;
    std::unique_ptr<ChildProcess> child = ChildProcess::start(program, args, why);
    if (!child) {
        error = {OpenStep::Create, kCannotStart + why};
        return nullptr;
    }
    std::string slave;
    if (!child->readFirstLine(kStartTimeoutMs, slave, why)) {
        error = {OpenStep::Create, kCannotStart + why};
        return nullptr; // destroying the child ends and reaps it
    }
    // The built-in module reads as fast as it is written to: the terminal's
    // own account, which a pseudo-terminal keeps at nothing, not the line model.
    std::unique_ptr<PosixPort> port =
        PosixPort::open(slave, baudText, error, PosixPort::DrainBy::Terminal);
    if (!port)
        return nullptr;
    return std::unique_ptr<EmulatorPort>(new EmulatorPort(std::move(child), std::move(port)));
}

EmulatorPort::EmulatorPort(std::unique_ptr<ChildProcess> child, std::unique_ptr<PosixPort> port)
    : m_child(std::move(child)), m_port(std::move(port))
{
}

int EmulatorPort::read(std::uint8_t* buf, int n)
{
    const int got = m_port->read(buf, n);
    if (m_port->disconnected())
        m_child->running(); // reaps an emulator that has already ended; the rest at close
    return got;
}

EmulatorPort::~EmulatorPort()
{
    m_port.reset(); // settings put back while the terminal still exists
    m_child.reset();
}

} // namespace tavrel
