/*
 * Refills the 4096-byte buffer from the C stream once its characters are used up, and answers eof
 * when fread gives nothing.
 */
#include "FileReadBuffer.h"

namespace tavrel {

FileReadBuffer::int_type FileReadBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    const std::size_t got = std::fread(m_buffer, 1, sizeof m_buffer, m_file);
    if (got == 0)
        return traits_type::eof();
    setg(m_buffer, m_buffer, m_buffer + got);
    return traits_type::to_int_type(*gptr());
}

} // namespace tavrel
