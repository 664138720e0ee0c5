#pragma once

#include "files/LocalFile.h"
#include "traffic/TrafficSink.h"

#include <string>

namespace tavrel {

// Writes the traffic to a file in the trace format, one chunk at a time, each
// pushed to the file as it is recorded: a write that fails is known at once.
class TraceFile : public TrafficSink {
public:
    // Creates (or empties) the file named by a UTF-8 path, never waiting for
    // it (files/LocalFile.h, openRecordToWrite); check isOpen(), and
    // failure() for why not.
    explicit TraceFile(const std::string& pathUtf8);
    bool isOpen() const { return m_file != nullptr; }
    void record(const TrafficChunk& chunk) override;
    // Pushes what is buffered to the file; false when a write failed. The
    // failure is kept for failed().
    bool flush();
    // Whether a write has failed; why, in plain words, when it has.
    bool failed() const { return m_failed; }
    const std::string& failure() const { return m_failure; }

private:
    void fail();

    FileHandle m_file;
    bool m_failed = false;
    std::string m_failure;
};

} // namespace tavrel
