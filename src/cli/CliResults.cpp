/*
 * Turns command results into text for the program's output, mostly JSON put together by appending
 * strings. A command's values pass through valuesJson, which gives a finished JSON object;
 * resultJson then places that object in the command's line as it stands. Free text takes another
 * path, through jsonString, which uses utf8SequenceLength to tell which bytes may be copied.
 * Nothing here keeps state between calls, so the functions can be called in any order.
 */
#include "CliResults.h"

#include "TextOperator.h"

#include <cstdio>

namespace tavrel {

// Precondition: `at` lies inside the text. The lead byte fixes the length and the range of the
// second byte; later bytes have the plain range 80 to BF.
std::size_t utf8SequenceLength(const std::string& text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t n = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF; // the range of the byte after the lead
    if (lead < 0x80)
        return 1;
    // C0 and C1 are left out because they could only begin overlong forms: C0 80 would be U+0000
    // in two bytes.
    if (lead >= 0xC2 && lead <= 0xDF)
        n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        // E0 followed by less than A0 would be a value below U+0800, which fits in two bytes.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        // ED A0 80 would be U+D800, the first surrogate, so the second byte stops at 9F.
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        // F0 needs at least 90 next, or the value is below U+10000 and fits in three bytes.
        low = lead == 0xF0 ? 0x90 : 0x80;
        // F4 90 80 80 would be U+110000, one past the last code point.
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // Continuation bytes without a lead (80 to BF), C0, C1 and F5 to FF end here.
        return 0;
    }
    // The length is tested first, so a sequence cut off by the end of the text is refused before
    // its missing bytes are read.
    if (at + n > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return n;
}

namespace {

std::string escapedByte(unsigned char c)
{
    char code[8];
    std::snprintf(code, sizeof code, "\\u%04x", c);
    return code;
}

// With `quoted` false the items must already be JSON, such as numbers or objects, since they go in
// unescaped.
std::string jsonArray(const std::vector<std::string>& items, bool quoted)
{
    std::string json = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        json.append(i == 0 ? "" : ",").append(quoted ? jsonString(items[i]) : items[i]);
    return json + "]";
}

// A parsed listing is preferred; without one the module's text is given whole. The two cases have
// different keys, "files" and "text".
std::string listingJson(const CommandValues& v)
{
    if (!v.listing)
        return "{\"text\":" + jsonString(v.listingText.value_or("")) + "}";
    std::vector<std::string> files;
    for (const CardFile& f : *v.listing)
        files.push_back("{\"name\":" + jsonString(f.name) + ",\"size\":" + std::to_string(f.size) +
                        "}");
    return "{\"files\":" + jsonArray(files, false) + "}";
}

// Bit 0 is pin 16 and bit 7 is pin 23, so levels 0x05 give 1 for pins 16 and 18 and 0 for the
// rest.
std::string pinsJson(std::uint8_t levels)
{
    std::string json = "{\"pins\":{";
    for (int pin = 16; pin <= 23; ++pin) {
        const char digit = ((levels >> (pin - 16)) & 1) != 0 ? '1' : '0';
        json.append(pin == 16 ? "\"" : ",\"").append(std::to_string(pin)).append("\":");
        json.push_back(digit);
    }
    return json + "}}";
}

} // namespace

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8SequenceLength(text, i);
        if (c == '"' || c == '\\')
            out.append(1, '\\').append(1, text[i]);
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7F || n == 0)
            out += escapedByte(c);
        else
            out.append(text, i, n);
        i += n == 0 ? 1 : n;
    }
    return out + "\"";
}

std::string valueSource(const std::string& command)
{
    if (command == "expect-adc")
        return "adc";
    if (command == "expect-pins")
        return "get-pins";
    if (command == "expect-pixel")
        return "read-pixel";
    if (command == "expect-file" || command == "sd-ls")
        return "sd-dir";
    return command;
}

// These are the same fields that valuesJson looks at; a new kind of value has to be added to both.
bool holdsValue(const CommandResult& result)
{
    const CommandValues& v = result.values;
    return v.adc || v.pins || v.pixel || v.identity || v.listingText || v.bytesRead || v.fileSize;
}

bool valueValid(const CommandResult& result)
{
    if (result.outcome != Outcome::Done)
        return false;
    // A result without an ADC value passes on its outcome alone; with one, 1023 stands and 1024
    // does not.
    return !result.values.adc ||
           (result.values.adc->value >= 0 && result.values.adc->value <= 1023);
}

std::optional<std::string> valuesJson(const std::string& command, const CommandResult& result)
{
    const CommandValues& v = result.values;
    const std::string source = valueSource(command);
    // The first field found set decides the object's shape, so the order of these tests matters if
    // a result holds several.
    if (v.adc)
        return "{\"channel\":" + std::to_string(v.adc->channel) +
               ",\"value\":" + std::to_string(v.adc->value) + "}";
    if (v.pins)
        return pinsJson(*v.pins);
    if (v.pixel)
        return "{\"r\":" + std::to_string(redOf(*v.pixel)) +
               ",\"g\":" + std::to_string(greenOf(*v.pixel)) +
               ",\"b\":" + std::to_string(blueOf(*v.pixel)) + "}";
    if (v.identity)
        return "{\"text\":" + jsonString(*v.identity) + "}";
    if (v.listingText)
        return listingJson(v);
    if (v.bytesRead) {
        std::vector<std::string> bytes;
        for (const std::uint8_t b : *v.bytesRead)
            bytes.push_back(std::to_string(b));
        return "{\"bytes\":" + jsonArray(bytes, false) + "}";
    }
    if (v.fileSize)
        return "{\"size\":" + std::to_string(*v.fileSize) + "}";
    return std::nullopt;
}

std::string verdictOf(const std::string& status)
{
    // Each matching line overwrites the one before, which is how the last one wins.
    std::string verdict;
    for (const std::string& line : TextOperator::splitLines(status))
        if (line.rfind("> ", 0) == 0)
            verdict = line.substr(2);
    return verdict;
}

// Built by appending piece by piece, which GCC 12 does not warn on falsely.
std::string resultJson(const ResultLine& r)
{
    std::string json = "{";
    // Numbering starts at 1, so 0 leaves the key out.
    if (r.line > 0)
        json.append("\"line\":").append(std::to_string(r.line)).append(",");
    json.append("\"command\":").append(r.command ? jsonString(*r.command) : "null");
    json.append(",\"args\":").append(jsonArray(r.args, true));
    json.append(",\"started\":").append(jsonString(r.started));
    json.append(",\"ms\":").append(std::to_string(r.ms));
    json.append(",\"sent\":").append(std::to_string(r.sent));
    const bool asked = r.answer.kind != AnswerKind::None;
    json.append(",\"answer\":").append(asked ? jsonString(answerName(r.answer.kind)) : "null");
    json.append(",\"status\":")
        .append(r.answer.status ? std::to_string(*r.answer.status) : std::string("null"));
    // The raw bytes are listed for a short answer only; other kinds have no "received" key.
    if (r.answer.kind == AnswerKind::Short) {
        std::vector<std::string> bytes;
        for (const std::uint8_t b : r.answer.bytes)
            bytes.push_back(std::to_string(b));
        json.append(",\"received\":").append(jsonArray(bytes, false));
    }
    json.append(",\"verdict\":").append(r.verdict.empty() ? "null" : jsonString(r.verdict));
    // `values`, like `expected` and `seen` below, is spliced in unescaped and has to be valid JSON
    // already.
    json.append(",\"values\":").append(r.values ? *r.values : "null");
    if (r.check)
        json.append(",\"expected\":")
            .append(r.check->expected)
            .append(",\"seen\":")
            .append(r.check->seen)
            .append(",\"passed\":")
            .append(r.check->passed ? "true" : "false");
    if (r.error)
        json.append(",\"error\":").append(jsonString(*r.error));
    json.append(",\"messages\":").append(jsonArray(r.messages, true));
    json.append(",\"exit\":").append(std::to_string(r.exit)).append("}");
    return json;
}

} // namespace tavrel
