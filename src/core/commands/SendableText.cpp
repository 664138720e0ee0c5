#include "commands/SendableText.h"

#include "protocol/Text.h"

#include <cstdio>

namespace tavrel {

namespace {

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
    return c >= 0xA0 && (c < 0xD800 || c > 0xDFFF);
}

} // namespace

std::string zeroCharacterMessage(char32_t character)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on a literal + string.
    std::string text = "The character ";
    if (showable(character))
        text.append("\"").append(utf8Of(character)).append("\" (").append(code).append(")");
    else
        text.append(code);
    return text.append(
        " cannot be sent: the module would receive it as a 0 byte, the end of the text.");
}

bool refuseZeroCharacter(const std::string& utf8, Operator& op)
{
    const std::optional<char32_t> zero = firstZeroCharacter(utf8);
    if (!zero)
        return false;
    op.message(zeroCharacterMessage(*zero));
    return true;
}

} // namespace tavrel
