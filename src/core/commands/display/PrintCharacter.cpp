/*
 * Prints one character: the field's text is checked, reduced to a single byte and sent with its
 * flags and position. Both the check and the packet get that byte from characterByte. A failed
 * check has already told the operator why, so printCharacter only records the refusal.
 */
#include "commands/display/PrintCharacter.h"

#include "commands/SendableText.h"
#include "protocol/Text.h"

namespace tavrel {

std::uint8_t characterByte(const std::string& utf8)
{
    const Bytes bytes = textToBytes(withCrLf(utf8));
    return bytes.empty() ? 0 : bytes.front();
}

bool checkPrintCharacter(const CharacterParams& params, Operator& op)
{
    if (!checkBounds({params.at}, op))
        return false;
    // An empty field sends 0 on purpose; a character that becomes 0 is refused.
    const std::string text = withCrLf(params.character);
    if (text.empty())
        return true;
    if (characterByte(text) != 0) { // only the first character is sent
        const std::u16string units = utf8ToUnits(text);
        const std::optional<char32_t> wide = firstCharacterOver127(text);
        // A character over 127 matters only in first place: "Ré" passes because just the R is
        // sent, while "é" (233) would go out as 233 AND 127 = 105, an "i", and is refused.
        if (!wide || units.front() <= 127)
            return true;
        op.message(fontlessCharacterMessage(*wide));
        return false;
    }
    // Reached when the field is not empty but its first byte is 0, as for code 256: 256 AND 127 =
    // 0.
    op.message(zeroCharacterMessage(firstZeroCharacter(text).value_or(0)));
    return false;
}

CommandResult printCharacter(const CharacterParams& params, CommandContext& outer)
{
    ResultRecorder rec(outer);
    CommandContext& ctx = rec.ctx();
    if (!checkPrintCharacter(params, ctx.op))
        return rec.finish(Outcome::Refused);
    Bytes buf = packetHead('T', 'C');
    buf.push_back(textFlags(params.options));
    appendPoint(buf, params.at);
    buf.push_back(characterByte(params.character));
    const int iBytesWritten = sendPacket(ctx, buf, false);
    ctx.op.setStatus("Text Character: " + FormatByteList(buf, iBytesWritten));
    return rec.answered(ReadAnswer(ctx.port, ctx.clock, ctx.op));
}

} // namespace tavrel
