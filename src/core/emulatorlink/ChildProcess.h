#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tavrel {

// A helper program started by the console (the module emulator): run from an
// argument list, never through a shell, with its standard input on the null
// device and its standard output on a pipe from which the first line is read.
// Destroying it ends the program and reaps it: on POSIX SIGTERM, then SIGKILL
// after a bounded wait, so no zombie is left behind; on Windows it is ended at
// once, and a job object ends it too should the caller end first.
class ChildProcess {
public:
    static constexpr int kTermWaitMs = 2000;
    static constexpr std::size_t kMaxLine = 4096;

    // Starts `program` with `args` (not including the program itself), in a
    // process group of its own: a Ctrl-C at the caller's terminal reaches the
    // caller alone, which ends the child in its own time. On failure returns
    // null with the reason in plain words in `error`.
    static std::unique_ptr<ChildProcess>
    start(const std::string& program, const std::vector<std::string>& args, std::string& error);
    // The same, but the program lives on by itself: in a session of its own
    // (a Ctrl-C at the caller's terminal does not reach it), not the caller's
    // child (nothing to reap), its standard error into `logFile` (or the null
    // device), its working folder "/" (on Windows its own folder). Only the
    // first line is read from it; destroying the object leaves it running.
    static std::unique_ptr<ChildProcess> startDetached(const std::string& program,
                                                       const std::vector<std::string>& args,
                                                       const std::string& logFile,
                                                       std::string& error);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The first line the program writes to standard output, without its line
    // end, waiting at most timeoutMs. False with the reason in `error` when the
    // program ends, closes its output or stays silent first.
    bool readFirstLine(int timeoutMs, std::string& line, std::string& error);

    pid_t pid() const { return m_pid; }
    // This process's own id, as a child is told it.
    static long ownPid();
    // True while the program has not ended (reaps it when it has).
    bool running();
    // Ends the program and reaps it; returns at the latest kTermWaitMs later
    // plus the time SIGKILL takes.
    void stop();

private:
    ChildProcess() = default;
    bool waitForExit(int timeoutMs);
    std::string exitText() const;
    pid_t m_pid = -1;
    int m_out = -1;
    int m_status = 0;
    bool m_reaped = false;
    // Windows only: the process, the job that ends it with its owner, and the
    // read end of its output pipe.
    void* m_process = nullptr;
    void* m_job = nullptr;
    void* m_outPipe = nullptr;
};

} // namespace tavrel
