#include "CliResults.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace tavrel {

namespace {

const char* const kAdcMarker = "Current value for ADC channel #";
const char* const kPinsMarker = "Current status of Pins 23..16 is: ";
const char* const kPixelMarker = "24-bit color response: ";

// The whole numbers in a text, in order.
std::vector<long> numbersIn(const std::string& text)
{
    std::vector<long> out;
    for (std::size_t i = 0; i < text.size();) {
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0)
            ++end;
        out.push_back(std::strtol(text.substr(i, end - i).c_str(), nullptr, 10));
        i = end;
    }
    return out;
}

// The text after `marker` in the first of `texts` that holds it.
std::optional<std::string> after(const std::vector<std::string>& texts, const std::string& marker)
{
    for (const std::string& t : texts) {
        const std::size_t at = t.find(marker);
        if (at != std::string::npos)
            return t.substr(at + marker.size());
    }
    return std::nullopt;
}

} // namespace

std::optional<int> adcValue(const CommandRecord& record)
{
    const std::optional<std::string> rest = after(record.messages, kAdcMarker);
    if (!rest)
        return std::nullopt;
    const std::vector<long> n = numbersIn(*rest); // "1 is 512"
    if (n.size() != 2 || n[1] > 1023)             // a 10-bit converter
        return std::nullopt;
    return static_cast<int>(n[1]);
}

std::optional<std::string> pinDigits(const CommandRecord& record)
{
    const std::optional<std::string> digits = after(record.messages, kPinsMarker);
    if (!digits || digits->size() != 8)
        return std::nullopt;
    return digits;
}

std::optional<PixelColor> pixelValue(const CommandRecord& record)
{
    const std::optional<std::string> rest = after({record.status}, kPixelMarker);
    if (!rest)
        return std::nullopt;
    const std::vector<long> n = numbersIn(rest->substr(0, rest->find('\r')));
    if (n.size() != 4)
        return std::nullopt;
    return PixelColor{static_cast<int>(n[1]), static_cast<int>(n[2]), static_cast<int>(n[3])};
}

// The card's listing, one "NAME SIZE" a line.
std::optional<std::vector<CardEntry>> listingValue(const CommandRecord& record)
{
    if (record.viewers.empty())
        return std::nullopt;
    std::vector<CardEntry> entries;
    for (const std::string& line : TextOperator::splitLines(record.viewers.back().second)) {
        const std::size_t nameEnd = line.find(' ');
        if (line.empty() || nameEnd == std::string::npos)
            continue;
        entries.push_back({line.substr(0, nameEnd),
                           std::strtoll(line.c_str() + line.find_last_of(' '), nullptr, 10)});
    }
    return entries;
}

namespace {

std::optional<std::string> adcValues(const CommandRecord& record)
{
    const std::optional<std::string> rest = after(record.messages, kAdcMarker);
    const std::optional<int> value = adcValue(record);
    if (!value)
        return std::nullopt;
    return "{\"channel\":" + std::to_string(numbersIn(*rest)[0]) +
           ",\"value\":" + std::to_string(*value) + "}";
}

std::optional<std::string> pinValues(const CommandRecord& record)
{
    const std::optional<std::string> digits = pinDigits(record);
    if (!digits)
        return std::nullopt;
    std::string json = "{\"pins\":{";
    for (int pin = 16; pin <= 23; ++pin) // the digits run from pin 23 down to 16
        json += std::string(pin == 16 ? "" : ",") + "\"" + std::to_string(pin) +
                "\":" + (*digits)[static_cast<std::size_t>(23 - pin)];
    return json + "}}";
}

std::optional<std::string> pixelValues(const CommandRecord& record)
{
    const std::optional<PixelColor> c = pixelValue(record);
    if (!c)
        return std::nullopt;
    return "{\"r\":" + std::to_string(c->r) + ",\"g\":" + std::to_string(c->g) +
           ",\"b\":" + std::to_string(c->b) + "}";
}

std::optional<std::string> listingValues(const CommandRecord& record)
{
    const std::optional<std::vector<CardEntry>> entries = listingValue(record);
    if (!entries)
        return std::nullopt;
    std::string json = "{\"files\":[";
    for (std::size_t i = 0; i < entries->size(); ++i)
        json += std::string(i == 0 ? "" : ",") + "{\"name\":" + jsonString((*entries)[i].name) +
                ",\"size\":" + std::to_string((*entries)[i].size) + "}";
    return json + "]}";
}

} // namespace

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += ch; // UTF-8 goes through as it is
        }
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

std::vector<std::string> valueMarkers(const std::string& name)
{
    const std::string command = valueSource(name);
    if (command == "adc")
        return {kAdcMarker};
    if (command == "get-pins")
        return {kPinsMarker};
    if (command == "read-pixel")
        return {kPixelMarker};
    return {};
}

bool readsValues(const std::string& name)
{
    const std::string command = valueSource(name);
    return !valueMarkers(command).empty() || command == "sd-dir" || command == "device-info";
}

std::optional<std::string> commandValues(const std::string& name, const CommandRecord& record)
{
    const std::string command = valueSource(name);
    if (command == "adc")
        return adcValues(record);
    if (command == "get-pins")
        return pinValues(record);
    if (command == "read-pixel")
        return pixelValues(record);
    if (command == "sd-dir")
        return listingValues(record);
    if (command == "device-info" && !record.viewers.empty())
        return "{\"text\":" + jsonString(record.viewers.back().second) + "}";
    return std::nullopt;
}

std::string verdictOf(const std::string& status)
{
    std::string verdict;
    for (const std::string& line : TextOperator::splitLines(status))
        if (line.rfind("> ", 0) == 0)
            verdict = line.substr(2);
    return verdict;
}

std::optional<int> statusByteOf(const std::string& verdict)
{
    if (verdict == "Command Acknowledged")
        return 6;
    if (verdict == "Command Error")
        return 15;
    const std::string invalid = "Invalid Response(";
    if (verdict.rfind(invalid, 0) == 0) // the byte shown as a signed number
        return static_cast<int>(static_cast<unsigned char>(
            static_cast<signed char>(std::atoi(verdict.c_str() + invalid.size()))));
    return std::nullopt;
}

std::optional<int> replyByte(const std::string& command, const CommandRecord& record)
{
    if (valueSource(command) == "read-pixel") {
        const std::optional<std::string> rest = after({record.status}, kPixelMarker);
        const std::vector<long> n =
            rest ? numbersIn(rest->substr(0, rest->find('\r'))) : std::vector<long>{};
        return n.size() == 4 ? std::optional<int>(static_cast<int>(n[0])) : std::nullopt;
    }
    return statusByteOf(verdictOf(record.status));
}

// Built by appending piece by piece, which GCC 12 does not warn on falsely.
std::string resultJson(const CommandResult& r)
{
    std::string json = "{";
    if (r.line > 0)
        json.append("\"line\":").append(std::to_string(r.line)).append(",");
    json.append("\"command\":").append(jsonString(r.command)).append(",\"args\":[");
    for (std::size_t i = 0; i < r.args.size(); ++i)
        json.append(i == 0 ? "" : ",").append(jsonString(r.args[i]));
    const CommandRecord empty;
    const CommandRecord& rec = r.record ? *r.record : empty;
    const std::string verdict = verdictOf(rec.status);
    const std::optional<int>& status = r.status;
    json.append("],\"sent\":").append(std::to_string(r.sent));
    json.append(",\"status\":").append(status ? std::to_string(*status) : "null");
    json.append(",\"verdict\":").append(verdict.empty() ? "null" : jsonString(verdict));
    json.append(",\"values\":").append(r.values ? *r.values : "null").append(",\"messages\":[");
    for (std::size_t i = 0; i < rec.messages.size(); ++i)
        json.append(i == 0 ? "" : ",").append(jsonString(rec.messages[i]));
    json.append("],\"exit\":").append(std::to_string(r.exit)).append("}");
    return json;
}

} // namespace tavrel
