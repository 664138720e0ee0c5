/*
 * Classifies what came back from the module into an Answer. Both entry points end in readAnswer,
 * which keeps the received bytes, picks out the status byte if it arrived, and then judges the
 * count before the status value.
 */
#include "protocol/Answer.h"

#include "protocol/ReadReply.h"

namespace tavrel {

namespace {

AnswerKind kindOf(std::uint8_t value)
{
    if (value == kAck)
        return AnswerKind::Ack;
    if (value == kError)
        return AnswerKind::Nak;
    return AnswerKind::Other;
}

} // namespace

Answer statusAnswer(std::uint8_t value, int got)
{
    // With got 0 the value is ignored and the answer is Silent.
    return readAnswer(&value, got, 1, 0);
}

Answer readAnswer(const std::uint8_t* data, int got, int wanted, int statusAt)
{
    Answer answer;
    if (got > 0)
        answer.bytes.assign(data, data + got);
    if (statusAt >= 0 && statusAt < got)
        answer.status = data[statusAt];
    // Must precede the Short test: with 3 bytes wanted and a lone 15 received, the answer is Nak,
    // not Short. When only one byte is wanted, kindOf handles the 15 below.
    if (got == 1 && data[0] == kError && wanted > 1) {
        // A module that refuses a command answers 15 alone, in place of its answer.
        answer.status = kError;
        answer.kind = AnswerKind::Nak;
    } else if (got <= 0)
        answer.kind = AnswerKind::Silent;
    else if (got < wanted)
        answer.kind = AnswerKind::Short;
    else
        answer.kind = answer.status ? kindOf(*answer.status) : AnswerKind::Ack;
    return answer;
}

const char* answerName(AnswerKind kind)
{
    switch (kind) {
    case AnswerKind::Ack:
        return "ack";
    case AnswerKind::Nak:
        return "nak";
    case AnswerKind::Other:
        return "other";
    case AnswerKind::Silent:
        return "silent";
    case AnswerKind::Short:
        return "short";
    case AnswerKind::None:
        break;
    }
    return "none";
}

} // namespace tavrel
