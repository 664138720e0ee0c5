/*
 * Sorts the bytes from the line: to the running conversation, else into the packet being gathered,
 * else dropped until kStart. A whole packet goes to the commands, which may return the
 * conversation that takes the next bytes.
 */
#include "PacketLoop.h"

#include "PacketShape.h"

namespace tavrel::module {

void PacketLoop::expire(std::int64_t nowMs)
{
    if (busy() && nowMs - m_lastByteMs >= kSilenceMs)
        abandon();
}

void PacketLoop::abandon()
{
    if (m_conversation)
        m_conversation->abandon();
    m_conversation.reset();
    m_inPacket = false;
    m_packet.clear();
}

void PacketLoop::take(std::uint8_t byte, std::int64_t nowMs, Bytes& out)
{
    // Must come before m_lastByteMs is overwritten, or the silence before this byte would go
    // unnoticed.
    expire(nowMs);
    m_lastByteMs = nowMs;
    if (m_conversation) {
        const Conversation::Step step = m_conversation->take(byte, out);
        if (step == Conversation::Step::Continue)
            return;
        m_conversation.reset();
        // A declined byte goes on below, where it can start a new packet.
        if (step == Conversation::Step::Finished)
            return;
    }
    if (m_inPacket) {
        packetByte(byte, out);
        return;
    }
    if (byte == kStart) {
        m_inPacket = true;
        m_packet.assign(1, byte);
    }
}

void PacketLoop::packetByte(std::uint8_t byte, Bytes& out)
{
    m_packet.push_back(byte);
    switch (packetShape(m_packet)) {
    case Shape::NeedMore:
        return;
    case Shape::Complete:
        m_inPacket = false;
        m_conversation = m_commands.execute(m_packet, out, m_source);
        break;
    case Shape::Unknown:
    case Shape::TooLong:
        m_inPacket = false;
        // One kNak for the whole packet; bytes after it are dropped until the next kStart.
        out.push_back(kNak);
        break;
    }
    m_packet.clear();
}

} // namespace tavrel::module
