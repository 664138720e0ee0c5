/*
 * Prints a text at a position: checkPrintText judges the text with its line breaks already
 * expanded, and printTextString expands them the same way for the packet, so the length checked is
 * the length sent.
 */
#include "commands/display/PrintTextString.h"

#include "commands/SendableText.h"
#include "protocol/Text.h"

namespace tavrel {

bool checkPrintText(const PrintTextParams& params, Operator& op)
{
    if (!checkBounds({params.at}, op))
        return false;
    const std::string text = withCrLf(params.text);
    // 290 letters and one line break count 292 and are refused; 289 and a break make exactly 291
    // and pass.
    if (characterCount(text) > kMaxPrintText) {
        op.message("Text too long! No more than 291 characters can be printed at once.",
                   "Print Text Error");
        return false;
    }
    // The helper returns true when it refuses, hence the negation.
    return !refuseUnsendableCharacter(text, op);
}

CommandResult printTextString(const PrintTextParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    if (!checkPrintText(params, ctx.op))
        return rec.finish(Outcome::Refused);
    Bytes buf = packetHead('T', 'S');
    buf.push_back(textFlags(params.options));
    appendPoint(buf, params.at);
    const Bytes text = textToBytes(withCrLf(params.text));
    buf.insert(buf.end(), text.begin(), text.end());
    // Closes the text, which carries no length; a 0 among the characters would look like this end.
    buf.push_back(0);
    const int iBytesWritten = sendPacket(ctx, buf, false);
    ctx.op.setStatus("Text Character: " + FormatByteList(buf, iBytesWritten));
    return rec.answered(ReadAnswer(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
