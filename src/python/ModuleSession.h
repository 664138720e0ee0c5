#pragma once

#include "CliRunner.h"
#include "TextOperator.h"
#include "serial/Clock.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tavrel {

// What a command of the session gave back: its exit status as tavrel-cli's,
// its result as the CLI's JSON object, and what it said on standard error
// (the reason for a refusal).
struct SessionReply {
    int exit = 0;
    std::string json;
    std::string errors;
    bool stopped = false; // the host asked it to stop part way
};

// The command line's operator for a host that asks, itself, whether the
// running command should stop (the Python interpreter's Ctrl-C).
class HostedOperator : public TextOperator {
public:
    HostedOperator(std::FILE* out, std::FILE* err, std::function<bool()> stopAsked)
        : TextOperator(out, err, false), m_stopAsked(std::move(stopAsked))
    {
    }
    bool stopRequested() override;
    // Whether the host asked to stop since the last call; forgets it.
    bool takeStop();
    // Asks the running command to stop, from any thread.
    void requestStop() { m_stopRequest = true; }

private:
    std::function<bool()> m_stopAsked;
    bool m_stopped = false;
    std::atomic<bool> m_stopRequest{false}; // requestStop: not the interpreter's Ctrl-C
};

// One port for many commands, run one at a time (calls from several threads
// wait for each other: their bytes never interleave on the line), through
// the command line's own runner, so each command is tavrel-cli's.
class ModuleSession {
public:
    // `options` are tavrel-cli's (--port, --baud, --trace, --emulator-option);
    // the port is opened at once. `stopAsked` is asked before every row or
    // block of a long command.
    ModuleSession(const std::vector<std::string>& options, std::function<bool()> stopAsked);
    ~ModuleSession();
    ModuleSession(const ModuleSession&) = delete;
    ModuleSession& operator=(const ModuleSession&) = delete;

    // The opening's result: exit 0, or the reason the port could not be had.
    const SessionReply& opened() const { return m_opened; }
    SessionReply run(const std::vector<std::string>& words);
    // Asks the running command, if any, to stop at its next row or block.
    void stop() { m_op.requestStop(); }
    // Closes the port as Close Port does; later commands are refused.
    void close();
    bool isOpen() const;

private:
    // What the command wrote to the operator's files since the last call.
    static std::string drain(std::FILE* file);

    mutable std::mutex m_mutex;
    SteadyClock m_clock;
    std::FILE* m_out;
    std::FILE* m_err;
    HostedOperator m_op;
    std::unique_ptr<CliRunner> m_runner;
    SessionReply m_opened;
};

} // namespace tavrel
