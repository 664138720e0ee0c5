#pragma once

// tavrel-cli's runner on a fake port with a virtual clock, and scripts in a
// folder of this test process's own.
#include "CliRunner.h"
#include "FakePort.h"
#include "ScratchFolder.h"

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace tavrel::test {

inline std::string readAll(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buf[512];
    while (const std::size_t n = std::fread(buf, 1, sizeof buf, f))
        text.append(buf, n);
    return text;
}

struct Cli {
    VirtualClock clock;
    FakePort port{clock};
    // Files of this test's own: on Windows tmpfile() names its files by a
    // counter in the drive's root, which two test processes can share.
    ScratchFolder folder{"tavrel-cli-out-"};
    std::FILE* out = std::fopen(folder.file("out").c_str(), "w+b");
    std::FILE* err = std::fopen(folder.file("err").c_str(), "w+b");
    TextOperator op{out, err, false};
    std::vector<std::string> opened; // port texts the runner opened
    bool refuseOpen = false;

    ~Cli()
    {
        std::fclose(out);
        std::fclose(err);
    }
    int run(std::vector<std::string> args)
    {
        CliRunner runner(
            [this](const std::string& portText, const std::string&,
                   OpenError& error) -> std::unique_ptr<Port> {
                opened.push_back(portText);
                if (refuseOpen) {
                    error = {OpenStep::Create, "No such device: " + portText};
                    return nullptr;
                }
                return std::make_unique<ForwardingPort>(port);
            },
            clock, op);
        return runner.run(args);
    }
    std::string stdoutText() { return readAll(out); }
    std::string stderrText() { return readAll(err); }
};

// Each test process writes its scripts into a folder of its own: ctest runs
// these tests side by side.
inline std::string writeScript(const std::string& text)
{
    static const ScratchFolder folder("tavrel-cli-");
    return folder.put("script.txt", text);
}

// The module's answers, one a packet written (a packet begins with 126).
inline void answerInTurn(Cli& cli, std::deque<Bytes> answers)
{
    cli.port.respond([answers](FakePort& port, const Bytes& written) mutable {
        if (written.empty() || written[0] != 126 || answers.empty())
            return;
        port.feed(answers.front(), 1);
        answers.pop_front();
    });
}

} // namespace tavrel::test
