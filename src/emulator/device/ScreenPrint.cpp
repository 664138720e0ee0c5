/*
 * Writes a screen's bytes to a card file at a pace set by the times the caller passes in. start
 * creates the file and keeps a copy of the bytes; advance must then be called repeatedly to append
 * what is due, until the last byte clears the busy flag. With a print time of 0, start writes the
 * whole file itself.
 */
#include "ScreenPrint.h"

namespace tavrel::module {

bool ScreenPrint::start(SdCard& card, const std::string& name,
                        const std::vector<std::uint8_t>& bytes, std::int64_t nowMs)
{
    if (m_busy)
        return false;
    if (m_printMs == 0)
        return card.writeWhole(name, bytes);
    if (!card.writePiece(name, nullptr, 0, true))
        return false;
    m_busy = true;
    m_name = name;
    m_bytes = bytes;
    m_written = 0;
    m_startMs = nowMs;
    return true;
}

void ScreenPrint::advance(SdCard& card, std::int64_t nowMs)
{
    if (!m_busy)
        return;
    const std::int64_t elapsed = nowMs - m_startMs;
    std::size_t due = m_bytes.size();
    // At 8750 of 35000 ms a quarter of the bytes is due. A clock behind the start counts as 0.
    if (elapsed < m_printMs)
        due = static_cast<std::size_t>(static_cast<std::uint64_t>(m_bytes.size()) *
                                       static_cast<std::uint64_t>(elapsed < 0 ? 0 : elapsed) /
                                       static_cast<std::uint64_t>(m_printMs));
    if (due > m_written) {
        // A card pulled or a folder gone ends the print: nothing more can be written.
        if (!card.writePiece(m_name, m_bytes.data() + m_written, due - m_written, false))
            due = m_bytes.size();
        m_written = due;
    }
    if (m_written >= m_bytes.size())
        m_busy = false;
}

} // namespace tavrel::module
