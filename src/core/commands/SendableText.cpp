/*
 * Refuses a text holding a character that cannot be sent and tells the operator which one. The
 * check looks for a zero character first, then for one over 127, and stops at the first find. Both
 * messages share one way of naming the character.
 */
#include "commands/SendableText.h"

#include "protocol/Text.h"

#include <cstdio>

namespace tavrel {

namespace {

// Picks the length by range and puts six bits in each following byte: U+00E9 becomes 0xC3 0xA9.
// Surrogate halves have no valid UTF-8 form, so showable() must rule them out first.
std::string utf8Of(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Control characters and lone surrogate halves are named by their code only.
bool showable(char32_t c)
{
    // The lower bound leaves out the whole of ASCII too, so such characters are named by code
    // alone.
    return c >= 0xA0 && (c < 0xD800 || c > 0xDFFF);
}

// "The character "é" (U+00E9)", or the code alone for a control character.
std::string namedCharacter(char32_t character)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on a literal + string.
    std::string text = "The character ";
    if (showable(character))
        text.append("\"").append(utf8Of(character)).append("\" (").append(code).append(")");
    else
        text.append(code);
    return text;
}

} // namespace

std::string zeroCharacterMessage(char32_t character)
{
    return namedCharacter(character).append(
        " cannot be sent: the module would receive it as a 0 byte, the end of the text.");
}

std::string fontlessCharacterMessage(char32_t character)
{
    return namedCharacter(character).append(
        " cannot be sent: the module's font has only the characters 1 to 127.");
}

bool refuseUnsendableCharacter(const std::string& utf8, Operator& op)
{
    // This test must come first: U+0100 is over 127 as well, but its low seven bits are 0, so it
    // needs the message about the end of the text.
    if (const std::optional<char32_t> zero = firstZeroCharacter(utf8)) {
        op.message(zeroCharacterMessage(*zero));
        return true;
    }
    if (const std::optional<char32_t> wide = firstCharacterOver127(utf8)) {
        op.message(fontlessCharacterMessage(*wide));
        return true;
    }
    return false;
}

} // namespace tavrel
