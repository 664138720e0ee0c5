/*
 * Turns raw script input into command words. readScriptLine takes one line at a time from a
 * stream, skipByteOrderMark clears a mark off its start, and scriptWords walks the line once with
 * a WordSplitter, which carries the open quote and the half-built word from character to
 * character. The first finished word decides, through namesPcFiles, whether escapes count in the
 * words after it.
 */
#include "ScriptWords.h"

#include <set>

namespace tavrel {

namespace {

// The value 0 to 15 of a hex digit in either case, or -1 for another character, which takeEscape
// tests before it combines two digits.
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
    // A backslash that ends the line gives '\0' here, which matches no case, so the backslash is
    // kept.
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
        // Both digits must be there: \x41 gives 4 * 16 + 1 = 65, 'A', while \x4 before the closing
        // quote keeps its backslash and leaves the quote to close.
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

// Splits a line word by word; whether escapes count is settled by the first
// word, the command.
class WordSplitter {
public:
    explicit WordSplitter(const std::string& line) : m_line(line) {}

    std::optional<std::vector<std::string>> split()
    {
        for (std::size_t i = 0; i < m_line.size();) {
            const char c = m_line[i];
            if (m_quote != '\0') {
                i += quoted(i);
                continue;
            }
            ++i;
            // A double quote may open in the middle of a word and the word goes on after it
            // closes: a"b c"d is the one word ab cd.
            if (c == '"' || (c == '\'' && !m_inWord)) {
                m_quote = c;
                m_inWord = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                endWord();
            } else {
                // A # starts a comment only where the first word would begin; anywhere else it is
                // an ordinary character.
                if (!m_inWord && m_words.empty() && c == '#')
                    return std::vector<std::string>{};
                m_word += c;
                m_inWord = true;
            }
        }
        if (m_quote != '\0')
            return std::nullopt;
        endWord();
        return m_words;
    }

private:
    // The character at m_line[i] inside quotes; how many it took.
    std::size_t quoted(std::size_t i)
    {
        const char c = m_line[i];
        if (c == m_quote) {
            m_quote = '\0';
            return 1;
        }
        if (c == '\\' && m_quote == '"' && m_escapes)
            return takeEscape(m_line, i, m_word);
        m_word += c;
        return 1;
    }

    // Stores the word if one was begun. m_inWord decides, not the length of m_word, so a run of
    // blanks adds nothing while "" adds an empty word.
    void endWord()
    {
        if (m_inWord) {
            m_words.push_back(m_word);
            if (m_words.size() == 1)
                m_escapes = !namesPcFiles(m_words[0]);
        }
        m_word.clear();
        m_inWord = false;
    }

    const std::string& m_line;
    std::vector<std::string> m_words;
    std::string m_word;
    bool m_inWord = false;
    char m_quote = '\0'; // the open quote, '"' or '\''
    bool m_escapes = true;
};

} // namespace

std::optional<std::vector<std::string>> scriptWords(const std::string& line)
{
    return WordSplitter(line).split();
}

bool namesPcFiles(const std::string& command)
{
    static const std::set<std::string> kCommands = {
        "display-image", "save-bmp",      "save-data", "capture", "emulator-screenshot",
        "emulator-set",  "emulator-stop", "sd-send",   "sd-get",  "monitor"};
    return kCommands.count(command) != 0;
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
        // The line end is tested first, so a line of exactly kMaxScriptLine bytes is still taken.
        // On TooLong the rest of the line stays in the stream for the caller to drop.
        if (line.size() >= kMaxScriptLine)
            return ScriptLine::TooLong;
        line += c;
    }
    if (in.bad())
        return ScriptLine::Unreadable;
    // A last line without a line feed still counts as a line; the next call reads nothing and
    // gives End.
    return any ? ScriptLine::Line : ScriptLine::End;
}

} // namespace tavrel
