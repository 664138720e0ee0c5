#pragma once

#include "protocol/Answer.h"
#include "protocol/Operator.h"
#include "serial/Clock.h"
#include "serial/Port.h"

#include <cstdint>
#include <string>

namespace tavrel {

constexpr std::uint8_t kAck = 6;    // the module acknowledged the command
constexpr std::uint8_t kError = 15; // the module refused the command

enum class Reply { Acknowledged, Error, Invalid, None };

// The verdict appended for one status byte (or none), "\r\n" first:
// "\r\n> Command Acknowledged", "\r\n> Command Error",
// "\r\n> Invalid Response(-56)" for 200, "\r\n> No response!".
std::string replyText(Reply reply, std::uint8_t value);
Reply classifyStatus(std::uint8_t value);

// The one-byte reply reader: waits 10 ms, reads one status byte under the
// port's time-out and appends its verdict to the status window.
Reply ReadReply(Port& port, Clock& clock, Operator& op);
// The same, giving the answer as read.
Answer ReadAnswer(Port& port, Clock& clock, Operator& op);

// The verdict an answer to one status byte stands for.
Reply replyOf(const Answer& answer);

constexpr Outcome outcomeOf(Reply reply)
{
    return reply == Reply::Acknowledged ? Outcome::Done : Outcome::Failed;
}

constexpr Outcome outcomeOf(AnswerKind kind)
{
    return kind == AnswerKind::Ack ? Outcome::Done : Outcome::Failed;
}

} // namespace tavrel
