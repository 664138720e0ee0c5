/*
 * Collects a file sent in counted blocks and hands it to the card only when it is complete. take
 * gathers a block, blockDone writes and answers it, and a count of 0 leads to finish. Once m_done
 * is set, discard leaves the temporary file alone.
 */
#include "FileReceiver.h"

#include <system_error>

namespace tavrel::module {

// m_file opens the path held in m_temporary, so m_temporary must stay declared before it.
FileReceiver::FileReceiver(SdCard& card, std::string name, std::filesystem::path temporary,
                           std::uint32_t length)
    : m_card(card), m_name(std::move(name)), m_temporary(std::move(temporary)),
      m_file(m_temporary, std::ios::out | std::ios::binary | std::ios::trunc), m_length(length)
{
}

FileReceiver::~FileReceiver()
{
    discard();
}

void FileReceiver::discard()
{
    if (m_done)
        return;
    m_done = true;
    // Closed first, because some systems refuse to remove an open file.
    m_file.close();
    // With an error code, remove reports failure without throwing, which matters because the
    // destructor comes through here.
    std::error_code ec;
    std::filesystem::remove(m_temporary, ec);
}

Conversation::Step FileReceiver::take(std::uint8_t byte, Bytes& out)
{
    if (!m_inBlock) {
        if (byte == 0)
            return finish(out);
        m_inBlock = true;
        m_blockSize = byte;
        m_block.clear();
        return Step::Continue;
    }
    m_block.push_back(byte);
    return m_block.size() < m_blockSize ? Step::Continue : blockDone(out);
}

Conversation::Step FileReceiver::blockDone(Bytes& out)
{
    m_inBlock = false;
    m_received += m_block.size();
    m_file.write(reinterpret_cast<const char*>(m_block.data()),
                 static_cast<std::streamsize>(m_block.size()));
    // More than was announced, or a card that cannot take it, ends the transfer.
    if (!m_file.good() || m_received > m_length) {
        discard();
        out.push_back(kNak);
        return Step::Finished;
    }
    out.push_back(kAck);
    return Step::Continue;
}

Conversation::Step FileReceiver::finish(Bytes& out)
{
    m_file.close();
    // Checked after close, which writes out buffered data and can itself fail.
    const bool complete = !m_file.fail() && m_received == m_length;
    if (!complete) {
        discard();
        out.push_back(kNak);
        return Step::Finished;
    }
    m_done = true;
    out.push_back(m_card.commit(m_temporary, m_name) ? kAck : kNak);
    return Step::Finished;
}

} // namespace tavrel::module
