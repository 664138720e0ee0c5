#include "ScriptWords.h"

namespace tavrel {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The escape at line[i] (a backslash inside double quotes): appends what it
// stands for and returns how many characters it took. A backslash before
// anything else stands for itself.
std::size_t takeEscape(const std::string& line, std::size_t i, std::string& word)
{
    const char next = i + 1 < line.size() ? line[i + 1] : '\0';
    switch (next) {
    case '"':
    case '\\':
        word += next;
        return 2;
    case 'n':
        word += '\n';
        return 2;
    case 'r':
        word += '\r';
        return 2;
    case 't':
        word += '\t';
        return 2;
    case 'x':
        if (i + 3 < line.size() && hexDigit(line[i + 2]) >= 0 && hexDigit(line[i + 3]) >= 0) {
            word += static_cast<char>(hexDigit(line[i + 2]) * 16 + hexDigit(line[i + 3]));
            return 4;
        }
        break;
    default:
        break;
    }
    word += '\\';
    return 1;
}

} // namespace

std::optional<std::vector<std::string>> scriptWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (quoted) {
            if (c == '\\') {
                i += takeEscape(line, i, word);
                continue;
            }
            if (c == '"')
                quoted = false;
            else
                word += c;
            ++i;
            continue;
        }
        ++i;
        if (c == '"') {
            quoted = true;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            if (!inWord && words.empty() && c == '#')
                return std::vector<std::string>{};
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inWord)
        words.push_back(word);
    return words;
}

bool skipByteOrderMark(std::string& line)
{
    static const std::string kMark = "\xEF\xBB\xBF";
    if (line.rfind(kMark, 0) != 0)
        return false;
    line.erase(0, kMark.size());
    return true;
}

ScriptLine readScriptLine(std::istream& in, std::string& line)
{
    line.clear();
    bool any = false;
    char c = 0;
    while (in.get(c)) {
        any = true;
        if (c == '\n')
            return ScriptLine::Line;
        if (c == '\r' && in.peek() == '\n') { // a CR LF line end, as Windows editors write
            in.get(c);
            return ScriptLine::Line;
        }
        if (line.size() >= kMaxScriptLine)
            return ScriptLine::TooLong;
        line += c;
    }
    if (in.bad())
        return ScriptLine::Unreadable;
    return any ? ScriptLine::Line : ScriptLine::End;
}

} // namespace tavrel
