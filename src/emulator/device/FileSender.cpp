#include "FileSender.h"

#include <algorithm>
#include <system_error>

namespace tavrel::module {

FileSender::FileSender(const std::filesystem::path& path)
    : m_file(path, std::ios::in | std::ios::binary)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    m_ready = m_file.is_open() && !ec && size <= 0xFFFFFFFFu;
    m_remaining = m_ready ? size : 0;
}

void FileSender::start(Bytes& out)
{
    out.push_back(kAck);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((m_remaining >> shift) & 255));
    sendBlock(out);
}

// An empty file still has its one empty block, which the PC acknowledges.
bool FileSender::sendBlock(Bytes& out)
{
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(m_remaining, kBlock));
    std::uint8_t block[kBlock];
    m_file.read(reinterpret_cast<char*>(block), static_cast<std::streamsize>(size));
    const auto got = static_cast<std::size_t>(m_file.gcount());
    out.insert(out.end(), block, block + got);
    m_remaining -= got;
    m_lastBlockSent = m_remaining == 0;
    return got == size;
}

Conversation::Step FileSender::take(std::uint8_t byte, Bytes& out)
{
    if (byte != kAck)
        return Step::Declined;
    if (m_lastBlockSent) {
        out.push_back(kAck);
        return Step::Finished;
    }
    // A file that shrank meanwhile leaves the PC a short block, which it reports.
    return sendBlock(out) ? Step::Continue : Step::Finished;
}

} // namespace tavrel::module
