/*
 * Starts the emulator as a child process, takes the first line it prints as the address of its
 * terminal, and opens that address as a serial or TCP port. The constructor returns at the first
 * step that fails, so later members stay unset. Commands reach the port through m_line, whose
 * target is set last and cleared before the port is destroyed. Stopping closes the port before
 * ending the child, and the scratch folder is removed after both.
 */
#include "EmulatorProcess.h"

#include "serial/PosixPort.h"
#include "serial/TcpPort.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace tavrel::test {

namespace fs = std::filesystem;

namespace {

constexpr int kStartTimeoutMs = 5000;

std::string makeScratchFolder()
{
    // mkdtemp overwrites the six X's in place, so the string must be writable and afterwards holds
    // the real folder name. An empty result means failure, which the destructor checks before
    // removing anything.
    std::string pattern = (fs::temp_directory_path() / "tavrel-e2e-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

} // namespace

const char* emulatorProgram()
{
    return TAVREL_EMULATOR;
}

EmulatorProcess::EmulatorProcess(Options options)
    : m_options(std::move(options)), m_folder(makeScratchFolder()), m_ctx{m_line, m_clock, m_op}
{
    std::vector<std::string> args{"--headless"};
    // Port 0 lets the system choose a free port; the emulator's first line tells which one.
    if (m_options.tcp)
        args.insert(args.end(), {"--tcp", "127.0.0.1:0"});
    else
        args.push_back("--pty");
    if (m_options.baud > 0)
        args.insert(args.end(), {"--baud", std::to_string(m_options.baud)});
    if (!m_options.sdFolder.empty())
        args.insert(args.end(), {"--sd", m_options.sdFolder});
    if (!m_options.faultMode.empty())
        args.insert(args.end(), {"--fault", m_options.faultMode});
    if (m_options.screenshot)
        args.insert(args.end(), {"--screenshot", m_folder + "/screen.png"});
    args.insert(args.end(), m_options.extraArgs.begin(), m_options.extraArgs.end());

    m_child = ChildProcess::start(emulatorProgram(), args, m_error);
    if (!m_child)
        return;
    if (!m_child->readFirstLine(kStartTimeoutMs, m_ptyPath, m_error))
        return;
    if (!m_options.openPort)
        return;
    OpenError openError;
    // With baud 9600 both kinds of port get "9600"; with 0 a pseudo-terminal gets "115200" and TCP
    // gets "0".
    const std::string baud = m_options.baud > 0 ? std::to_string(m_options.baud) : "115200";
    if (m_options.tcp)
        m_port = TcpPort::open(std::string(TcpPort::kScheme) + m_ptyPath,
                               m_options.baud > 0 ? baud : "0", openError);
    else
        m_port = PosixPort::open(m_ptyPath, baud, openError,
                                 m_options.baud > 0 ? PosixPort::DrainBy::Auto
                                                    : PosixPort::DrainBy::Terminal);
    if (!m_port) {
        m_error = m_ptyPath + ": " + (openError.cause.empty() ? "cannot open" : openError.cause);
        return;
    }
    m_line.target = m_port.get();
}

EmulatorProcess::~EmulatorProcess()
{
    stop();
    // With an error code, a failed removal doesn't throw a filesystem error out of the destructor.
    std::error_code ec;
    if (!m_folder.empty())
        fs::remove_all(m_folder, ec);
}

std::string EmulatorProcess::screenshot(int timeoutMs)
{
    if (!m_options.screenshot || !m_child || !m_child->running())
        return {};
    const std::string path = m_folder + "/screen.png";
    std::error_code ec;
    // Without this, the picture of an earlier call would satisfy the wait below at once.
    fs::remove(path, ec);
    ::kill(m_child->pid(), SIGUSR1);
    // The emulator writes the file aside and renames it: once it exists it is whole.
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (fs::exists(path, ec))
            return path;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

void EmulatorProcess::closePort()
{
    // Cleared first, so that m_line falls back to its NoPort and doesn't point at a destroyed
    // port.
    m_line.target = nullptr;
    m_port.reset();
}

void EmulatorProcess::stop()
{
    closePort();
    m_child.reset();
}

} // namespace tavrel::test
