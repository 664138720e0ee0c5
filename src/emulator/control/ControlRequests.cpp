/*
 * Turns one request line into one answer: the line is split at spaces, matched by its word count
 * and first words, and its arguments are checked before the module is touched. Refusals come back
 * as "error ..." with the client's own text made printable. Only "stop" sets the flag that ends
 * the emulator.
 */
#include "control/ControlRequests.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tavrel::emulator {

namespace {

// The words are views into `line` and last only as long as its text. Several spaces in a row count
// as one, but a tab stays part of a word.
std::vector<std::string_view> wordsOf(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos)
            break;
        // The last word has no space after it: find() gives npos, which min() cuts to the line's
        // length.
        const std::size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// A whole number from first to last, written in plain digits.
std::optional<int> numberIn(std::string_view text, int first, int last)
{
    // Five digits reach 99999 at most, so the sum below cannot overflow an int. Leading zeros
    // count as digits: "007" is 7, "000007" is refused.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < first || value > last)
        return std::nullopt;
    return value;
}

// The request as it may be echoed in an answer line: printable, short.
std::string shown(std::string_view text)
{
    std::string out;
    for (const char c : text.substr(0, 40))
        out += c >= 32 && c < 127 ? c : '?';
    return out;
}

ControlAnswer error(const std::string& text)
{
    return {"error " + text, {}, false};
}

} // namespace

ControlAnswer ControlRequests::answer(std::string_view request)
{
    const std::vector<std::string_view> w = wordsOf(request);
    if (w.size() == 4 && w[0] == "set" && w[1] == "adc")
        return setAdc(w[2], w[3]);
    if (w.size() == 4 && w[0] == "set" && w[1] == "pin")
        return setPin(w[2], w[3]);
    if (w.size() == 1 && w[0] == "screenshot") {
        // The picture is taken first because the answer line must give its size.
        ControlAnswer a{{}, m_picture(), false};
        if (a.data.empty())
            return error("the screen could not be pictured");
        a.line = "ok " + std::to_string(a.data.size());
        return a;
    }
    if (w.size() == 1 && w[0] == "stop")
        return {"ok", {}, true};
    // An unset callback means headless; it is tested first because calling an empty std::function
    // throws.
    if (w.size() == 1 && w[0] == "show")
        return {m_showWindow && m_showWindow() ? "ok window" : "ok headless", {}, false};
    return error("unknown request '" + shown(request) + "'");
}

ControlAnswer ControlRequests::setAdc(std::string_view channel, std::string_view value)
{
    const std::optional<int> ch = numberIn(channel, 0, 3);
    if (!ch)
        return error("ADC channel '" + shown(channel) + "': it must be 0 to 3");
    const std::optional<int> v = numberIn(value, 0, 1023);
    if (!v)
        return error("ADC value '" + shown(value) + "': it must be 0 to 1023");
    m_module.setAdc(*ch, *v);
    return {"ok", {}, false};
}

ControlAnswer ControlRequests::setPin(std::string_view pin, std::string_view level)
{
    const std::optional<int> p = numberIn(pin, 16, 23);
    if (!p)
        return error("pin '" + shown(pin) + "': it must be 16 to 23");
    if (level != "low" && level != "high")
        return error("pin level '" + shown(level) + "': it must be low or high");
    // Bit 0 is pin 16 and bit 7 is pin 23, so pin 18 is tested by a shift of 2. A set bit means
    // output.
    if ((m_module.pinDirections() >> (*p - 16)) & 1) {
        std::string text = "P";
        text += std::to_string(*p);
        text += " is an output pin: the module drives it, only input pins can be set";
        return error(text);
    }
    m_module.setInputLevel(*p, level == "high");
    return {"ok", {}, false};
}

} // namespace tavrel::emulator
