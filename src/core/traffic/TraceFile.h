#pragma once

#include "files/LocalFile.h"
#include "traffic/TrafficSink.h"

#include <string>

namespace tavrel {

// Writes the traffic to a file in the trace format, one chunk at a time.
class TraceFile : public TrafficSink {
public:
    // Creates (or empties) the file named by a UTF-8 path; check isOpen().
    explicit TraceFile(const std::string& pathUtf8);
    bool isOpen() const { return m_file != nullptr; }
    void record(const TrafficChunk& chunk) override;
    // Pushes what is buffered to the file; false when a write failed.
    bool flush();

private:
    FileHandle m_file;
    bool m_failed = false;
};

} // namespace tavrel
