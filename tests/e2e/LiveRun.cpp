/*
 * Runs a program with pipes on its standard input and output, and a temporary file taking its
 * standard error, so only the output pipe needs reading while it runs. Both waiting methods read
 * that pipe as they poll, and what arrives gathers in m_out. m_ended records that the child has
 * been reaped, which keeps later calls from waiting for or killing it again. finish closes the
 * input, collects the rest and builds the result.
 */
#include "LiveRun.h"

#include "serial/Monotonic.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tavrel::test {

LiveRun::LiveRun(const std::string& program, const std::vector<std::string>& args, bool ownGroup)
{
    char errName[] = "/tmp/tavrel-liverun-XXXXXX";
    const int errFd = ::mkstemp(errName);
    m_errPath = errName;
    int in[2], out[2];
    // Close-on-exec leaves the child only descriptors 0 to 2. If it inherited in[1], it would hold
    // its own input open and never see its end.
    if (errFd < 0 || ::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Every signal as a shell leaves it: this test process ignores SIGPIPE,
    // which the program would otherwise inherit.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    short flags = POSIX_SPAWN_SETSIGDEF;
    if (ownGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        // Group 0 means a new group whose id is the child's own pid.
        posix_spawnattr_setpgroup(&attr, 0);
    }
    posix_spawnattr_setflags(&attr, flags);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, program.c_str(), &actions, &attr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(errFd);
    m_in = in[1];
    // The parent's copy of out[1] is closed by now; while it stayed open, reading would never
    // reach end of file.
    m_outFd = out[0];
    ::signal(SIGPIPE, SIG_IGN); // a line written to a program that ended fails instead
}

LiveRun::~LiveRun()
{
    // A timeout of 0 checks once for the end, then kills and reaps a child still running.
    if (m_pid > 0 && !m_ended)
        finish(0);
    if (m_in >= 0)
        ::close(m_in);
    if (m_outFd >= 0)
        ::close(m_outFd);
    ::unlink(m_errPath.c_str());
}

void LiveRun::writeLine(const std::string& line)
{
    const std::string text = line + "\n";
    if (m_in >= 0 && ::write(m_in, text.data(), text.size()) < 0) {
        // the program has ended: its exit status tells
    }
}

void LiveRun::readAvailable(int waitMs)
{
    if (m_outFd < 0)
        return;
    pollfd p{m_outFd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0)
        return;
    char buf[4096];
    const ssize_t n = ::read(m_outFd, buf, sizeof buf);
    if (n > 0)
        m_out.append(buf, static_cast<std::size_t>(n));
    else if (n == 0) {
        ::close(m_outFd);
        // The -1 makes later reads return at once and ends the loops that wait for output.
        m_outFd = -1;
    }
}

bool LiveRun::waitForOutput(const std::string& text, int timeoutMs)
{
    const std::int64_t until = monotonicMs() + timeoutMs;
    // The search covers all output since the start, so text that came before the call counts, even
    // with a timeout of 0.
    while (m_out.find(text) == std::string::npos) {
        if (monotonicMs() >= until || m_outFd < 0)
            return false;
        readAvailable(20);
    }
    return true;
}

int LiveRun::waitExit(int timeoutMs)
{
    const std::int64_t until = monotonicMs() + timeoutMs;
    while (!m_ended && m_pid > 0) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_ended = true;
            // Exit code 3 gives status 3 and signal 0; an end by SIGTERM gives -1 and 15.
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            m_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            break;
        }
        if (monotonicMs() >= until)
            return -1;
        // Reading while waiting keeps the child from blocking on a full pipe.
        readAvailable(10);
    }
    return m_status;
}

ProgramResult LiveRun::finish(int timeoutMs)
{
    if (m_in >= 0) {
        ::close(m_in);
        m_in = -1;
    }
    // waitExit returns -1 for a timeout and for an end by signal; m_ended tells them apart, so a
    // reaped pid is never signalled.
    if (m_pid > 0 && waitExit(timeoutMs) < 0 && !m_ended) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_ended = true;
        m_status = -1;
    }
    // Output may remain in the pipe after the exit. The 50 rounds limit the wait to about five
    // seconds if another process still holds the pipe open.
    for (int i = 0; m_outFd >= 0 && i < 50; ++i)
        readAvailable(100);
    std::ifstream err(m_errPath);
    ProgramResult r;
    r.exitStatus = m_status;
    r.out = m_out;
    r.err.assign(std::istreambuf_iterator<char>(err), {});
    return r;
}

} // namespace tavrel::test
