/*
 * Converts text between UTF-8 and the two forms the module's commands need: UTF-16 code units for
 * counting and checking, and single bytes for the wire. Both checks, the count and textToBytes go
 * through utf8ToUnits, so they agree on what a character is, including how malformed input is
 * taken. withCrLf and bytesToText work on the bytes directly.
 */
#include "protocol/Text.h"

namespace tavrel {

namespace {

// Decodes one UTF-8 sequence at text[i]; returns its length, 0 when invalid.
std::size_t decodeOne(const std::string& text, std::size_t i, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t len = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    // The high bits of the lead byte give the length and its low bits start the code point. A
    // stray continuation byte such as 0x80 matches no pattern and is invalid.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this check also keeps the loop below
    // within the string.
    if (i + len > text.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The smallest code point each length may carry, indexed by length. C0 80 decodes to 0, below
    // 0x80, so this overlong form is rejected, as are surrogates and values above U+10FFFF.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

} // namespace

std::u16string utf8ToUnits(const std::string& text)
{
    std::u16string out;
    // Enough for any input: no sequence yields more units than it has bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        std::size_t len = decodeOne(text, i, cp);
        // Only the one offending byte is consumed, so decoding resumes at the very next byte and
        // the loop always advances.
        if (len == 0) {
            cp = static_cast<unsigned char>(text[i]);
            len = 1;
        }
        i += len;
        if (cp >= 0x10000) {
            // Splits the 20 bits left after the subtraction into two halves: U+1F600 gives 0xF600,
            // hence D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::vector<std::uint8_t> textToBytes(const std::string& utf8)
{
    std::vector<std::uint8_t> out;
    // Characters above 127 fold onto ASCII: U+00E9 is 233, and 233 AND 127 is 105, the letter i. A
    // surrogate pair gives two bytes.
    for (const char16_t unit : utf8ToUnits(utf8))
        out.push_back(static_cast<std::uint8_t>(unit & 127));
    return out;
}

std::optional<char32_t> firstZeroCharacter(const std::string& utf8)
{
    const std::u16string units = utf8ToUnits(utf8);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() &&
                          units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        if (!pair) {
            if ((unit & 127) == 0)
                return unit;
            continue;
        }
        // Steps over the low half too, so it is not tested again as a character of its own.
        const char16_t low = units[++i];
        // Each half becomes its own wire byte, so one zero is enough. For U+10000 both halves,
        // D800 and DC00, give 0.
        if ((unit & 127) == 0 || (low & 127) == 0)
            return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
    }
    return std::nullopt;
}

std::optional<char32_t> firstCharacterOver127(const std::string& utf8)
{
    const std::u16string units = utf8ToUnits(utf8);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit <= 127)
            continue;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
            return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                   (units[i + 1] - 0xDC00);
        return unit;
    }
    return std::nullopt;
}

std::string withCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        out += "\r\n";
        // Skips the line feed of a pair already written as one break. The reverse order, line feed
        // then carriage return, counts as two breaks.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return out;
}

std::size_t characterCount(const std::string& utf8)
{
    return utf8ToUnits(utf8).size();
}

std::string bytesToText(const std::uint8_t* data, std::size_t n)
{
    std::string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = data[i];
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else {
            // Two bytes hold every value from 128 to 255: 233 (0xE9) becomes C3 A9.
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

} // namespace tavrel
