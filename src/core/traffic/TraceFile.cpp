/*
 * Turns each chunk into trace text, then writes and flushes it at once; after the first failure
 * record() does nothing more and flush() keeps returning false.
 */
#include "traffic/TraceFile.h"

#include "traffic/TraceFormat.h"

#include <cerrno>
#include <cstring>

namespace tavrel {

TraceFile::TraceFile(const std::string& pathUtf8)
{
    m_file = openRecordToWrite(localPath(pathUtf8), m_failure);
}

void TraceFile::record(const TrafficChunk& chunk)
{
    if (!m_file || m_failed)
        return;
    const std::string lines = formatTrace(chunk);
    if (std::fwrite(lines.data(), 1, lines.size(), m_file.get()) != lines.size() ||
        std::fflush(m_file.get()) != 0)
        fail();
}

bool TraceFile::flush()
{
    if (m_file && !m_failed && std::fflush(m_file.get()) != 0)
        fail();
    return m_file && !m_failed;
}

void TraceFile::fail()
{
    m_failed = true;
    // Runs straight after the failed stdio call, while errno still holds its reason.
    m_failure = std::strerror(errno);
}

} // namespace tavrel
