/*
 * Starts a helper program on POSIX, reads its first output line through a pipe and ends it when
 * the owner is done. start() keeps the child's pid, which running() and stop() use through
 * waitForExit(). startDetached() leaves m_pid at -1, so those calls never wait for or signal that
 * program. m_out is -1 once the pipe is closed, and m_reaped blocks further signals after the exit
 * is collected, because the system may give the pid to another process.
 */
#include "emulatorlink/ChildProcess.h"

#include "serial/Monotonic.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tavrel {

std::unique_ptr<ChildProcess> ChildProcess::start(const std::string& program,
                                                  const std::vector<std::string>& args,
                                                  std::string& error)
{
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends from leaking into the program; the copy that dup2 makes
    // on descriptor 1 lacks the flag and survives exec.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);

    std::vector<char*> argv;
    // The pointers borrow from `program` and `args`, which must stay unchanged until the spawn
    // call returns.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    // A process group of its own: Ctrl-C on the terminal goes to the console
    // alone, which then ends the child as its port closes.
    posix_spawnattr_t attr;
    ::posix_spawnattr_init(&attr);
    ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    ::posix_spawnattr_setpgroup(&attr, 0);

    std::unique_ptr<ChildProcess> child(new ChildProcess);
    const int rc =
        ::posix_spawn(&child->m_pid, program.c_str(), &actions, &attr, argv.data(), environ);
    ::posix_spawnattr_destroy(&attr);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // posix_spawn returns the error number itself, so rc is used here and not errno.
    if (rc != 0) {
        ::close(pipeFds[0]);
        // The destructor still runs stop() on this object; -1 makes it return before any signal is
        // sent.
        child->m_pid = -1;
        error = program + ": " + std::strerror(rc);
        return nullptr;
    }
    // With the caller's write end closed above, reading sees end of file once the program's side
    // is closed.
    child->m_out = pipeFds[0];
    return child;
}

std::unique_ptr<ChildProcess> ChildProcess::startDetached(const std::string& program,
                                                          const std::vector<std::string>& args,
                                                          const std::string& logFile,
                                                          std::string& error)
{
    // Everything the new process needs is made before fork(): between fork()
    // and exec only calls that are safe in a child of a threaded program run.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const char* errPath = logFile.empty() ? "/dev/null" : logFile.c_str();
    // Checked before forking because a failed exec in the grandchild cannot fill `error`; it would
    // only show as an output that ends early.
    if (::access(program.c_str(), X_OK) != 0) {
        error = program + ": " + std::strerror(errno);
        return nullptr;
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    const pid_t middle = ::fork();
    if (middle == 0) {
        ::setsid();
        // The second fork leaves the program a non-leader in the new session, so it cannot pick up
        // a controlling terminal.
        if (::fork() != 0)
            ::_exit(0); // the middle process ends at once; init adopts the program
        const int in = ::open("/dev/null", O_RDONLY);
        // Opened before chdir, so a relative log path still means the caller's folder. A symbolic
        // link as its last part is refused, and the program then does not start.
        const int err = ::open(errPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
        if (in < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(pipeFds[1], 1) < 0 ||
            ::dup2(err, 2) < 0 || ::chdir("/") != 0)
            ::_exit(127);
        for (int fd = 3; fd < 1024; ++fd)
            ::close(fd); // nothing of the caller's stays open in the program
        ::execve(program.c_str(), argv.data(), environ);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (middle < 0) {
        ::close(pipeFds[0]);
        error = std::strerror(errno);
        return nullptr;
    }
    int status = 0;
    // Reaps the middle process, which exits right after its fork, so the wait is short; a signal
    // merely restarts it.
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    std::unique_ptr<ChildProcess> child(new ChildProcess);
    child->m_out = pipeFds[0];
    return child; // no pid: it is not this process's to end
}

long ChildProcess::ownPid()
{
    return static_cast<long>(::getpid());
}

ChildProcess::~ChildProcess()
{
    stop();
}

bool ChildProcess::readFirstLine(int timeoutMs, std::string& line, std::string& error)
{
    line.clear();
    const std::int64_t until = monotonicMs() + timeoutMs;
    while (m_out >= 0) {
        // One deadline covers the whole line: with 5000 ms allowed, a byte arriving after 3000
        // leaves 2000 for the rest.
        const std::int64_t left = until - monotonicMs();
        if (left <= 0) {
            error = "it did not report its terminal within " + std::to_string(timeoutMs) + " ms.";
            return false;
        }
        pollfd p{m_out, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno != EINTR)
            break;
        if (r <= 0)
            continue; // interrupted, or the deadline: checked above
        char c = 0;
        const ssize_t got = ::read(m_out, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means end of file, so text without a closing newline counts as failure.
        if (got <= 0)
            break;
        if (c == '\n') {
            ::close(m_out); // nothing else is read from it; the program ignores SIGPIPE
            m_out = -1;
            return true;
        }
        // The newline is tested first, so a line of exactly 4096 bytes passes and a 4097th byte
        // fails.
        if (line.size() >= kMaxLine) {
            error = "it printed something other than its terminal.";
            return false;
        }
        line += c;
    }
    // Collects the exit status that exitText() reports; for a detached program it returns at once
    // and the text is just a full stop.
    waitForExit(kTermWaitMs);
    error = "it ended before it was ready" + exitText();
    return false;
}

bool ChildProcess::running()
{
    if (m_pid < 0 || m_reaped)
        return false;
    return !waitForExit(0);
}

bool ChildProcess::waitForExit(int timeoutMs)
{
    if (m_pid < 0 || m_reaped)
        return true;
    const std::int64_t until = monotonicMs() + timeoutMs;
    for (;;) {
        const pid_t r = ::waitpid(m_pid, &m_status, WNOHANG);
        // ECHILD means there is no such child left to wait for, which counts as ended.
        if (r == m_pid || (r < 0 && errno == ECHILD)) {
            m_reaped = true;
            return true;
        }
        // Tested after waitpid, so a timeout of 0 still looks once without sleeping.
        if (monotonicMs() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string ChildProcess::exitText() const
{
    if (!m_reaped)
        return ".";
    if (WIFEXITED(m_status))
        return " (exit status " + std::to_string(WEXITSTATUS(m_status)) + ").";
    if (WIFSIGNALED(m_status))
        return std::string(" (") + ::strsignal(WTERMSIG(m_status)) + ").";
    return ".";
}

void ChildProcess::stop()
{
    if (m_out >= 0) {
        ::close(m_out);
        m_out = -1;
    }
    if (m_pid < 0 || m_reaped)
        return;
    if (!waitForExit(0)) {
        ::kill(m_pid, SIGTERM);
        if (!waitForExit(kTermWaitMs)) {
            ::kill(m_pid, SIGKILL);
            // This wait needs no deadline, since SIGKILL cannot be caught or ignored.
            while (::waitpid(m_pid, &m_status, 0) < 0 && errno == EINTR) {
            }
            m_reaped = true;
        }
    }
}

} // namespace tavrel
