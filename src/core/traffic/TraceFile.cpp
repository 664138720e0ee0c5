#include "traffic/TraceFile.h"

#include "traffic/TraceFormat.h"

namespace tavrel {

TraceFile::TraceFile(const std::string& pathUtf8) : m_file(openLocal(localPath(pathUtf8), "wb")) {}

void TraceFile::record(const TrafficChunk& chunk)
{
    if (!m_file)
        return;
    const std::string lines = formatTrace(chunk);
    if (std::fwrite(lines.data(), 1, lines.size(), m_file.get()) != lines.size())
        m_failed = true;
}

bool TraceFile::flush()
{
    if (m_file && std::fflush(m_file.get()) != 0)
        m_failed = true;
    return m_file && !m_failed;
}

} // namespace tavrel
