#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrel::test {

// How a program run by a test ended.
struct ProgramResult {
    int exitStatus = -1; // -1 when it did not end by itself in time (it was killed)
    std::string out;     // everything it wrote to standard output
    std::string err;     // everything it wrote to standard error
};

// Runs `program` with `args` (no shell), standard input from `input`, and
// waits for it to end, at most timeoutMs (then it is killed).
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = {}, int timeoutMs = 20000);

} // namespace tavrel::test
