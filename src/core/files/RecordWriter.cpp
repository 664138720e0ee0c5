#include "files/RecordWriter.h"

#include <cerrno>
#include <cstring>

namespace tavrel {

bool RecordWriter::fail()
{
    if (!m_failed)
        m_failure = errno != 0 ? std::strerror(errno) : "the write failed";
    m_failed = true;
    return false;
}

bool RecordWriter::put(const std::string& text)
{
    if (m_failed || !m_out)
        return false;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), m_out) != text.size())
        return fail();
    return flush();
}

bool RecordWriter::flush()
{
    if (m_failed || !m_out)
        return !m_failed; // nothing to write to: nothing failed
    errno = 0;
    // A stream that failed earlier (written by someone else) says so once.
    if (std::fflush(m_out) != 0 || std::ferror(m_out))
        return fail();
    return true;
}

bool RecordWriter::close(std::FILE* owned)
{
    const bool flushed = flush();
    errno = 0;
    if (std::fclose(owned) != 0 && flushed)
        return fail();
    m_out = nullptr;
    return flushed;
}

} // namespace tavrel
