#pragma once

#include "CliResults.h"

#include <string>
#include <vector>

namespace tavrel {

// A JUnit XML report of one run, as CI servers read it: one testsuite, one
// testcase a script line (or the one command), named by its line number and
// text, with its time. A failed line (the module's answer, an expectation,
// the line closed) holds a `failure` with its verdict, expected and seen; a
// line refused before anything was sent (or a run that could not start) an
// `error`; a stopped line an `error` too.
class JunitReport {
public:
    // `text` is the line as written (or the command's words).
    void add(const ResultLine& line, const std::string& text);
    std::string xml(const std::string& suiteName) const;
    bool empty() const { return m_cases.empty(); }

private:
    struct Case {
        ResultLine result;
        std::string text;
    };
    std::vector<Case> m_cases;
};

// A text for XML character data and attributes: markup escaped, bytes that
// are not valid UTF-8 and characters XML cannot hold as U+FFFD.
std::string xmlText(const std::string& text);

} // namespace tavrel
