#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {

// One line of a script split into words as a shell would for plain words:
// blanks separate them, double quotes group a word ("" is an empty word), and
// a word that starts with a single quote is taken as it stands up to the next
// single quote ('' is an empty word; a single quote inside a word is itself).
// Inside double quotes \" \\ \n \r \t and \xNN stand for their character
// (a backslash before anything else stands for itself), except in the words
// of a command that names PC files (namesPcFiles), where every character
// stands for itself: "C:\new pics\p.png" is that path.
// Empty for a blank line or a comment (first non-blank character '#');
// nullopt when a quote is left open.
std::optional<std::vector<std::string>> scriptWords(const std::string& line);

// Whether the words of `command` name files on the PC (display-image FILE,
// sd-send PCFILE...), which a script gives as they stand.
bool namesPcFiles(const std::string& command);

// Removes a UTF-8 byte-order mark (as Notepad writes) from the start of a
// script's first line; true when there was one.
bool skipByteOrderMark(std::string& line);

// The longest script line taken, in bytes; a longer one is refused, never held.
constexpr std::size_t kMaxScriptLine = 1024 * 1024;

enum class ScriptLine {
    Line,       // `line` holds the next line, without its line feed (or CR LF)
    End,        // nothing more to read
    TooLong,    // more than kMaxScriptLine bytes before the line end
    Unreadable, // the stream failed (a folder, a read error)
};

// The next line of a script, holding at most kMaxScriptLine bytes of it.
ScriptLine readScriptLine(std::istream& in, std::string& line);

} // namespace tavrel
