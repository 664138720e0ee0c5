#pragma once

#include <cstdio>
#include <string>

namespace tavrel {

// Writes a record that grows as it goes (a CSV file, a trace, standard
// output), each piece pushed out at once and checked, flush included: the
// first failure is kept with the system's reason, and nothing more is
// written after it. Does not own the stream.
class RecordWriter {
public:
    explicit RecordWriter(std::FILE* out) : m_out(out) {}

    // Writes and flushes; false once a write has failed. The failure is
    // kept, so a caller may write on and ask failed() once at the end.
    bool put(const std::string& text);
    // Flushes what is buffered; false once a write has failed.
    bool flush();
    // Closes the stream (one this writer was handed), checking that too.
    bool close(std::FILE* owned);

    bool failed() const { return m_failed; }
    // Why it failed, in the system's words ("No space left on device").
    const std::string& failure() const { return m_failure; }

private:
    bool fail();

    std::FILE* m_out;
    bool m_failed = false;
    std::string m_failure;
};

} // namespace tavrel
