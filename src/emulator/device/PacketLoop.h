#pragma once

#include "Commands.h"
#include "Conversation.h"

#include <cstdint>
#include <memory>

namespace tavrel::module {

// Bytes into packets: a packet starts at 126, bytes outside one are skipped,
// an unknown group or operation is answered 15 at once, and a packet or
// conversation whose bytes stop coming for a second is dropped unanswered.
class PacketLoop {
public:
    static constexpr std::int64_t kSilenceMs = 1000;

    PacketLoop(Commands& commands, Commands::Source source) : m_commands(commands), m_source(source)
    {
    }

    void take(std::uint8_t byte, std::int64_t nowMs, Bytes& out);
    void expire(std::int64_t nowMs);
    void abandon();
    // Nothing under way, as at power-on.
    void reset()
    {
        abandon();
        m_lastByteMs = 0;
    }
    bool busy() const { return m_inPacket || m_conversation != nullptr; }

private:
    void packetByte(std::uint8_t byte, Bytes& out);

    Commands& m_commands;
    Commands::Source m_source;
    Bytes m_packet;
    bool m_inPacket = false;
    std::unique_ptr<Conversation> m_conversation;
    std::int64_t m_lastByteMs = 0;
};

} // namespace tavrel::module
