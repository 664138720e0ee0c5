#pragma once

#include "protocol/TransmitLog.h"

#include <cstdint>
#include <optional>

namespace tavrel {

// How the module answered a command, as read from the line.
enum class AnswerKind {
    None,   // nothing was asked of the module (refused before sending, stopped)
    Ack,    // its status byte was 6
    Nak,    // its status byte was 15: it refused the command
    Other,  // its status byte was another value
    Silent, // nothing came
    Short,  // some of the answer came, not all of it
};

struct Answer {
    AnswerKind kind = AnswerKind::None;
    Bytes bytes; // what came: the status byte, or the part of a short answer
    // The status byte the module answered; none when it did not come.
    std::optional<std::uint8_t> status;

    bool operator==(const Answer&) const = default;
};

// The answer to one status byte read (`got` is 0 or 1).
Answer statusAnswer(std::uint8_t value, int got);
// An answer of `wanted` bytes of which `got` came; the status byte is the one
// at `statusAt` once it came (-1: the answer holds none). The one byte 15
// alone is a refusal (nak) whatever was wanted: a module that refuses a
// command answers that in place of its answer.
Answer readAnswer(const std::uint8_t* data, int got, int wanted, int statusAt);

// "ack", "nak", "other", "silent", "short"; "none" for nothing asked.
const char* answerName(AnswerKind kind);

} // namespace tavrel
