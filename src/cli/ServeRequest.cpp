/*
 * Parses one line of JSON into a ServeRequest without building a tree. parseServeRequest drives a
 * JsonReader over the line: readMember takes one key and its value at a time and stores it in the
 * request, with readArgs for the argument list. The reader holds a single position that only moves
 * forward, so a failed step cannot be retried and ends the parse. The first failure sets the error
 * text, and no later step runs to overwrite it.
 */
#include "ServeRequest.h"

#include "CliResults.h"

#include <cstdint>

namespace tavrel {

namespace {

// A reader of the small part of JSON a request uses; every step says why it fails.
class JsonReader {
public:
    // Keeps a reference to the text, so the string must outlive the reader.
    explicit JsonReader(const std::string& text) : m_text(text) {}

    void skipBlanks()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' ||
                                        m_text[m_at] == '\r' || m_text[m_at] == '\n'))
            ++m_at;
    }
    // Takes c if it is the next character after blanks. On a mismatch only the blanks are passed,
    // so the caller can go on to test for something else.
    bool take(char c)
    {
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // The next character after blanks, left in place; '\0' at the end of the text, which matches
    // none of the characters the callers look for.
    char peek()
    {
        skipBlanks();
        return m_at < m_text.size() ? m_text[m_at] : '\0';
    }
    bool atEnd()
    {
        skipBlanks();
        return m_at == m_text.size();
    }

    std::optional<std::string> string();
    // A number as written ("-12", "3.5e2").
    std::optional<std::string> number();
    // Any value, as its JSON text (for the id).
    std::optional<std::string> value();

private:
    bool hex4(std::uint32_t& code);
    void appendUtf8(std::string& out, std::uint32_t code);

    const std::string& m_text;
    std::size_t m_at = 0;
};

// Reads exactly four hex digits at the current position, most significant first: 00e9 gives 0xE9.
// On a bad digit the position has already moved, which does no harm because the callers then give
// up the whole string.
bool JsonReader::hex4(std::uint32_t& code)
{
    if (m_at + 4 > m_text.size())
        return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = m_text[m_at++];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        code = code * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

// Writes a code point as one to four UTF-8 bytes, six bits to each byte after the first. For 0xE9
// the second branch gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
void JsonReader::appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes a quoted string into UTF-8 bytes. Nothing is returned when the opening quote is missing,
// an escape is unknown or the text ends before the closing quote.
std::optional<std::string> JsonReader::string()
{
    if (!take('"'))
        return std::nullopt;
    std::string out;
    while (m_at < m_text.size()) {
        const char c = m_text[m_at++];
        if (c == '"')
            return out;
        if (static_cast<unsigned char>(c) < 0x20)
            return std::nullopt; // a control character must be escaped
        if (c != '\\') {
            out += c;
            continue;
        }
        if (m_at >= m_text.size())
            return std::nullopt;
        const char e = m_text[m_at++];
        // The two strings run in parallel: the letter found at index k of kPlain stands for the
        // character at index k of kMeant, so n at index 5 gives a line feed. Their order must stay
        // the same.
        static const std::string kPlain = "\"\\/bfnrt";
        static const std::string kMeant = "\"\\/\b\f\n\r\t";
        if (const std::size_t k = kPlain.find(e); k != std::string::npos) {
            out += kMeant[k];
            continue;
        }
        std::uint32_t code = 0;
        if (e != 'u' || !hex4(code))
            return std::nullopt;
        if (code >= 0xD800 && code < 0xDC00) { // a surrogate pair
            std::uint32_t low = 0;
            if (m_at + 2 > m_text.size() || m_text[m_at] != '\\' || m_text[m_at + 1] != 'u')
                return std::nullopt;
            m_at += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                return std::nullopt;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return std::nullopt;
        }
        appendUtf8(out, code);
    }
    return std::nullopt;
}

// Gathers the run of number characters and hands it back as text, so 1.50 stays 1.50 and no
// precision is lost. A digit must come first, after a minus sign if there is one: +5 and .5 are
// refused, and so is an empty run.
std::optional<std::string> JsonReader::number()
{
    skipBlanks();
    const std::size_t start = m_at;
    while (m_at < m_text.size() &&
           std::string("+-0123456789.eE").find(m_text[m_at]) != std::string::npos)
        ++m_at;
    const std::string text = m_text.substr(start, m_at - start);
    const std::size_t digitsAt = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= digitsAt || text[digitsAt] < '0' || text[digitsAt] > '9')
        return std::nullopt;
    return text;
}

std::optional<std::string> JsonReader::value()
{
    // peek also moves past the blanks, which the comparison with the fixed words below relies on,
    // since it starts right at m_at.
    const char c = peek();
    if (c == '"') {
        const std::optional<std::string> s = string();
        // The string is decoded and then encoded again, so the id is valid JSON text that can be
        // put into an answer without further quoting.
        return s ? std::optional<std::string>(jsonString(*s)) : std::nullopt;
    }
    for (const char* word : {"null", "true", "false"}) {
        const std::string w = word;
        if (m_text.compare(m_at, w.size(), w) == 0) {
            m_at += w.size();
            return w;
        }
    }
    return number(); // ids are strings, numbers or null; nothing nested
}

// Reads the args array: strings and numbers.
bool readArgs(JsonReader& in, std::vector<std::string>& args, std::string& error)
{
    if (!in.take('[')) {
        error = "\"args\" must be an array of strings";
        return false;
    }
    // The empty array is settled here, because the loop below expects a value first. For the same
    // reason a comma before the closing bracket is refused.
    if (in.take(']'))
        return true;
    do {
        const std::optional<std::string> word = in.peek() == '"' ? in.string() : in.number();
        if (!word) {
            error = "\"args\" must be an array of strings";
            return false;
        }
        args.push_back(*word);
    } while (in.take(','));
    if (!in.take(']')) {
        error = "\"args\" must be an array of strings";
        return false;
    }
    return true;
}

// Reads one "key": value pair into the request. When a key is repeated, a later id or command
// replaces the earlier one, while a second args adds its words to those already there.
bool readMember(JsonReader& in, ServeRequest& request, bool& haveCommand, std::string& error)
{
    const std::optional<std::string> key = in.string();
    if (!key || !in.take(':')) {
        error = "the request is not a JSON object";
        return false;
    }
    if (*key == "id") {
        const std::optional<std::string> id = in.value();
        if (!id) {
            error = "\"id\" must be a string, a number or null";
            return false;
        }
        request.id = *id;
        return true;
    }
    if (*key == "command") {
        const std::optional<std::string> command = in.string();
        if (!command) {
            error = "\"command\" must be a string";
            return false;
        }
        request.command = *command;
        haveCommand = true;
        return true;
    }
    if (*key == "args")
        return readArgs(in, request.args, error);
    error = "unknown member \"" + *key + "\" (a request has id, command and args)";
    return false;
}

} // namespace

std::optional<ServeRequest> parseServeRequest(const std::string& line, std::string& error,
                                              std::string& id)
{
    JsonReader in(line);
    ServeRequest request;
    bool haveCommand = false;
    error.clear();
    bool ok = in.take('{');
    if (!ok)
        error = "the request is not a JSON object";
    // An empty object skips the members and fails further down for want of a command.
    if (ok && !in.take('}')) {
        do
            ok = readMember(in, request, haveCommand, error);
        while (ok && in.take(','));
        if (ok && !in.take('}')) {
            error = "the request is not a JSON object";
            ok = false;
        }
    }
    if (ok && !in.atEnd()) {
        error = "more than one JSON object on the line";
        ok = false;
    }
    if (ok && (!haveCommand || request.command.empty())) {
        error = "the request has no \"command\"";
        ok = false;
    }
    // The id is handed out before the result is decided, so that an error answer can carry it.
    // Members are read in order: in {"id":7,"command":5} the id 7 is known when the command fails,
    // but with the two swapped it is still null.
    id = request.id;
    if (!ok)
        return std::nullopt;
    return request;
}

} // namespace tavrel
