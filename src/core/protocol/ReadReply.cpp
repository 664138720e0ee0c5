/*
 * Reads the module's one-byte status reply and shows its verdict to the operator. ReadAnswer does
 * the timed read and the display; ReadReply calls it and keeps only the verdict, which replyOf
 * takes from the answer through classifyStatus.
 */
#include "protocol/ReadReply.h"

namespace tavrel {

Reply classifyStatus(std::uint8_t value)
{
    if (value == kAck)
        return Reply::Acknowledged;
    if (value == kError)
        return Reply::Error;
    return Reply::Invalid;
}

std::string replyText(Reply reply, std::uint8_t value)
{
    switch (reply) {
    case Reply::Acknowledged:
        return "\r\n> Command Acknowledged";
    case Reply::Error:
        return "\r\n> Command Error";
    case Reply::Invalid:
        // The value is shown as a signed 8-bit number: 200 is (-56).
        return "\r\n> Invalid Response(" + std::to_string(static_cast<std::int8_t>(value)) + ")";
    case Reply::None:
        break;
    }
    return "\r\n> No response!";
}

Reply replyOf(const Answer& answer)
{
    return answer.status ? classifyStatus(*answer.status) : Reply::None;
}

Answer ReadAnswer(Port& port, Clock& clock, Operator& op)
{
    // The text is fetched first because setStatus is given the whole new text: what stood there
    // plus the verdict.
    const std::string mess = op.status();
    clock.pause(10);
    // This 0 is never displayed for a missing reply: replyText uses the value for Invalid only.
    std::uint8_t value = 0;
    const int iBytesRead = port.read(&value, 1);
    const Answer answer = statusAnswer(value, iBytesRead);
    op.setStatus(mess + replyText(replyOf(answer), value));
    return answer;
}

Reply ReadReply(Port& port, Clock& clock, Operator& op)
{
    return replyOf(ReadAnswer(port, clock, op));
}

} // namespace tavrel
