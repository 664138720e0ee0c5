/*
 * Prints a command's messages, viewers, status and progress as text while recording them for its
 * result. beginCommand clears the record and the held messages; during the command a message is
 * recorded at once, then printed, held or, in record-only mode, left unprinted. endCommand closes
 * the progress line, prints or drops what was held, and prints the status last. Holding lasts
 * until endCommand turns it off.
 */
#include "TextOperator.h"

#include "CliResults.h"
#include "StopSignal.h"
#include "TerminalText.h"

namespace tavrel {

TextOperator::TextOperator(std::FILE* out, std::FILE* err, bool progressToTerminal)
    : m_out(out), m_err(err), m_progressToTerminal(progressToTerminal)
{
}

std::string TextOperator::lines(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // The line feed of a pair is skipped: "a\r\nb" gives one break, while "a\n\rb" gives
            // two.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string TextOperator::shown(const std::string& text) const
{
    // Line breaks are converted before escaping; the other way round, each carriage return would
    // come out as \x0d.
    return m_escapeControls ? escapeControls(lines(text)) : lines(text);
}

void TextOperator::setStatus(const std::string& text)
{
    m_status = text;
    // Marks a write, not a change: setting the same or an empty text still makes endCommand print
    // it.
    m_touched = true;
    m_record.statusTouched = true;
    m_record.status = text;
}

void TextOperator::printMessage(const std::string& text, const std::string& caption)
{
    std::fprintf(m_out, "[%s] %s\n", caption.empty() ? "message" : caption.c_str(),
                 shown(text).c_str());
    std::fflush(m_out);
}

void TextOperator::message(const std::string& text, const std::string& caption)
{
    // Recorded before the choices below, so the record also holds messages that are never printed
    // or that endCommand drops.
    m_record.messages.push_back(text);
    if (m_recordOnly)
        return;
    if (m_holding)
        m_held.emplace_back(caption, text); // shown once the answer is known valid, in order
    else
        printMessage(text, caption);
}

void TextOperator::beginCommand()
{
    m_touched = false;
    m_record = CommandRecord{};
    m_held.clear();
    m_errorSaid = false;
}

void TextOperator::showText(const std::string& title, const std::string& text)
{
    m_record.viewers.emplace_back(title, text);
    if (m_recordOnly)
        return;
    std::string body = shown(text);
    if (!body.empty() && body.back() != '\n')
        body += '\n';
    std::fprintf(m_out, "[viewer %s]\n%s[end viewer]\n", title.c_str(), body.c_str());
    std::fflush(m_out);
}

void TextOperator::showProgress(bool visible)
{
    if (!m_progressToTerminal || visible == m_progressShown)
        return;
    m_progressShown = visible;
    if (!visible)
        std::fputc('\n', m_err);
    else
        std::fputs("progress   0%", m_err);
    // Matches the 0% just printed, so a following setProgress(0) writes nothing.
    m_progressPosition = 0;
    std::fflush(m_err);
}

void TextOperator::setProgress(int position)
{
    if (!m_progressToTerminal || !m_progressShown || position == m_progressPosition)
        return; // the line changes only with its number
    m_progressPosition = position;
    // The carriage return goes back to the start of the line, and the fixed width of three digits
    // lets 5, 50 and 100 overwrite each other cleanly.
    std::fprintf(m_err, "\rprogress %3d%%", position);
    std::fflush(m_err);
}

void TextOperator::endCommand(bool withhold, bool valueInStatus)
{
    // Ends the progress line with its newline first, so that on a shared terminal the output below
    // starts on a line of its own.
    if (m_progressShown)
        showProgress(false);
    for (const auto& [caption, text] : m_held)
        if (!withhold)
            printMessage(text, caption);
    m_held.clear();
    m_holding = false;
    // Only the mark is cleared, not m_status, so status() still returns the last text after the
    // command.
    if (!m_touched || m_recordOnly) {
        m_touched = false;
        return;
    }
    std::string status = withhold ? withheldStatus(m_status, valueInStatus) : m_status;
    std::fprintf(m_out, "%s\n", shown(status).c_str());
    std::fflush(m_out);
    m_touched = false;
}

std::string TextOperator::withheldStatus(const std::string& status, bool valueInStatus)
{
    std::vector<std::string> lines = splitLines(status);
    // With the value on the last line, "A\r\nB" keeps only "A", followed by the line that says the
    // value is withheld.
    if (valueInStatus && !lines.empty())
        lines.pop_back(); // the answer's line, which shows the value
    std::string kept;
    for (const std::string& line : lines)
        kept += line + "\r\n";
    return kept + kNoValidValue;
}

std::vector<std::string> TextOperator::splitLines(const std::string& text)
{
    std::vector<std::string> out;
    std::string line;
    for (const char c : lines(text)) {
        if (c == '\n') {
            out.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // The rest after the last break is added even when empty: "" gives one empty line, and "a\n"
    // gives "a" and an empty line.
    out.push_back(line);
    return out;
}

void TextOperator::error(const std::string& text)
{
    m_errorSaid = true;
    std::string said = text;
    if (m_line > 0) { // "line 4: unknown option ..."
        const std::string program = "tavrel-cli: ";
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        if (said.rfind(program, 0) == 0)
            said.erase(0, program.size());
        said = "line " + std::to_string(m_line) + ": " + said;
    }
    std::fprintf(m_err, "%s\n", said.c_str());
    std::fflush(m_err);
}

void TextOperator::printLine(const std::string& text)
{
    std::fprintf(m_out, "%s\n", shown(text).c_str());
    std::fflush(m_out);
}

bool TextOperator::stopRequested()
{
    return stopsignal::received() != 0;
}

} // namespace tavrel
