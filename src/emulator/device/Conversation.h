#pragma once

#include "Wire.h"

#include <cstdint>

namespace tavrel::module {

// A command that goes on after its packet: a pixel stream or a file transfer.
// While one runs, every byte from the line belongs to it.
class Conversation {
public:
    enum class Step {
        Continue, // the byte was taken, more to come
        Finished, // the byte was taken and the conversation is over
        Declined, // not a byte of this conversation: it is over, and the byte starts afresh
    };

    virtual ~Conversation() = default;
    virtual Step take(std::uint8_t byte, Bytes& out) = 0;
    // The other side fell silent; nothing is answered.
    virtual void abandon() {}
};

} // namespace tavrel::module
