/*
 * Records a command's messages while handing them on to the outer operator.
 */
#include "commands/CommandResult.h"

namespace tavrel {

// The port and clock are the outer ones; only messages sent through ctx() reach this recorder.
ResultRecorder::ResultRecorder(CommandContext& outer)
    : ForwardingOperator(outer.op), m_ctx{outer.port, outer.clock, *this}
{
}

void ResultRecorder::message(const std::string& text, const std::string& caption)
{
    m_result.messages.push_back(text);
    m_op.message(text, caption);
}

CommandResult ResultRecorder::finish(Outcome outcome)
{
    m_result.outcome = outcome;
    return m_result;
}

CommandResult ResultRecorder::answered(const Answer& answer)
{
    m_result.answer = answer;
    return finish(outcomeOf(answer.kind));
}

} // namespace tavrel
