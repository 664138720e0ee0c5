#include "ScriptWords.h"

namespace tavrel {

std::optional<std::vector<std::string>> scriptWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char c : line) {
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                word += c;
            continue;
        }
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
