#include "lines/Line.h"

namespace tavrel::emulator {

void Line::send(const std::uint8_t* data, std::size_t n)
{
    if (!reachable())
        return; // nobody is listening: the answer is lost, as on an unplugged cable
    const std::size_t room = kMaxQueued > m_out.size() ? kMaxQueued - m_out.size() : 0;
    m_out.insert(m_out.end(), data, data + (n < room ? n : room));
    flush();
}

void Line::flush()
{
    while (!m_out.empty() && reachable()) {
        std::uint8_t chunk[4096];
        std::size_t n = 0;
        for (auto it = m_out.begin(); it != m_out.end() && n < sizeof chunk; ++it)
            chunk[n++] = *it;
        const long w = writeSome(chunk, n);
        if (w > 0) {
            m_out.erase(m_out.begin(), m_out.begin() + w);
            continue;
        }
        if (w == kWriteLater)
            return; // the loop calls onWritable() when there is room again
        m_out.clear();
        lost();
        return;
    }
}

} // namespace tavrel::emulator
