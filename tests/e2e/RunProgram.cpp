/*
 * Runs a program to its end with the given input and returns its output, error output and exit
 * status. runProgram creates the pipes, spawns the child and hands its own three ends to pump,
 * which closes them on every path. One poll loop there serves all three pipes under a single
 * deadline. The child is killed if that deadline passed, and is reaped in either case.
 */
#include "RunProgram.h"

#include "serial/Monotonic.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tavrel::test {

namespace {

// Reads both outputs and feeds the input until both outputs close or time runs out.
bool pump(int in, const std::string& input, int out, int err, ProgramResult& result,
          std::int64_t until)
{
    // Counts the input bytes already written: if a write takes 4096 of 10000, the next one starts
    // at 4096.
    std::size_t fed = 0;
    auto closeAll = [&] {
        for (int* fd : {&in, &out, &err}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    };
    // With nothing to send, closing now lets the program see end of input at once.
    if (input.empty()) {
        ::close(in);
        in = -1;
    }
    // Input left unsent doesn't keep the loop going once both outputs are closed.
    while (out >= 0 || err >= 0) {
        const std::int64_t left = until - monotonicMs();
        // poll skips negative descriptors and reports no events for them, so closed pipes can keep
        // their places in the array.
        pollfd p[3] = {{out, POLLIN, 0}, {err, POLLIN, 0}, {in, POLLOUT, 0}};
        if (left <= 0 || (::poll(p, 3, static_cast<int>(left)) < 0 && errno != EINTR)) {
            closeAll();
            return false;
        }
        for (int i = 0; i < 2; ++i) {
            // Any event counts, because a closed pipe may report only a hang-up; the read then
            // returns 0 and the descriptor is closed.
            if (p[i].fd < 0 || p[i].revents == 0)
                continue;
            char chunk[4096];
            const ssize_t r = ::read(p[i].fd, chunk, sizeof chunk);
            if (r > 0) {
                (i == 0 ? result.out : result.err).append(chunk, static_cast<std::size_t>(r));
            } else if (r == 0 || errno != EINTR) {
                ::close(p[i].fd);
                (i == 0 ? out : err) = -1;
            }
        }
        if (in >= 0 && p[2].revents != 0) {
            const ssize_t w = ::write(in, input.data() + fed, input.size() - fed);
            fed += w > 0 ? static_cast<std::size_t>(w) : 0;
            // A failed write means no more input can be delivered, but the outputs are still read
            // to their end.
            if (w < 0 || fed == input.size()) {
                ::close(in);
                in = -1;
            }
        }
    }
    closeAll();
    return true;
}

} // namespace

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, int timeoutMs)
{
    ProgramResult result;
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    ::posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (rc != 0) {
        ::close(in[1]);
        ::close(out[0]);
        ::close(err[0]);
        return result;
    }
    ::signal(SIGPIPE, SIG_IGN);
    // SIGPIPE is ignored by now, so writing to a program that has ended fails inside pump and
    // doesn't kill the test process.
    const bool ended = pump(in[1], input, out[0], err[0], result, monotonicMs() + timeoutMs);
    if (!ended)
        ::kill(pid, SIGKILL);
    int status = 0;
    // A signal can interrupt the wait, and giving up then would leave the child unreaped.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // After a timeout or an end by signal, exitStatus keeps its initial value.
    if (ended && WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    return result;
}

} // namespace tavrel::test
