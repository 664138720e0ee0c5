/*
 * Rewrites control characters as visible hex escapes in one pass over the bytes, with a look at
 * the next byte for two-byte controls.
 */
#include "TerminalText.h"

#include <cstdio>

namespace tavrel {

namespace {

void appendEscape(std::string& out, unsigned value)
{
    // A backslash, an x, two hex digits and the closing zero take 5 of the 8 bytes.
    char code[8];
    std::snprintf(code, sizeof code, "\\x%02x", value);
    out += code;
}

} // namespace

std::string escapeControls(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b < 0x20 && b != '\t' && b != '\n') || b == 0x7F) {
            appendEscape(out, b);
            continue;
        }
        // U+0080 to U+009F in UTF-8: 0xC2 then 0x80 to 0x9F.
        if (b == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                appendEscape(out, next);
                // Both bytes are used up here, so 0xC2 0x9B becomes the single escape \x9b.
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace tavrel
