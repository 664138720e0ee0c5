#pragma once

#include "RunProgram.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace tavrel::test {

// A program a test talks to while it runs: its standard input is a pipe the
// test writes lines into, its standard output is read as it comes.
class LiveRun {
public:
    // Starts `program` with `args` (no shell); ownGroup: in a process group
    // of its own, as a shell starts a foreground job.
    LiveRun(const std::string& program, const std::vector<std::string>& args,
            bool ownGroup = false);
    ~LiveRun();
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    void writeLine(const std::string& line);
    // Reads standard output until it holds `text` (true) or timeoutMs passed.
    bool waitForOutput(const std::string& text, int timeoutMs);
    // Waits at most timeoutMs for the program to end by itself, standard
    // input still open; -1 when it did not (or ended by a signal).
    int waitExit(int timeoutMs);
    // Ends standard input and waits for the end (killing it after timeoutMs).
    ProgramResult finish(int timeoutMs);
    const std::string& out() const { return m_out; }
    // The signal that ended it, 0 when none did (or it has not ended).
    int endedBySignal() const { return m_signal; }

private:
    void readAvailable(int waitMs);

    pid_t m_pid = -1;
    int m_in = -1;
    int m_outFd = -1;
    int m_status = -1; // the exit status once it ended, -1 for a signal
    int m_signal = 0;
    bool m_ended = false;
    std::string m_out;
    std::string m_errPath;
};

} // namespace tavrel::test
