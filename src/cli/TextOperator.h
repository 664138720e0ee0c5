#pragma once

#include "protocol/Operator.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace tavrel {

// What one command showed, kept for its result line and its values.
struct CommandRecord {
    std::vector<std::string> messages;                        // message boxes, in order
    std::vector<std::pair<std::string, std::string>> viewers; // title, text
    bool statusTouched = false;
    std::string status;
};

// What the window would show, printed in the order it happens:
//   a message box      "[message] TEXT" or "[CAPTION] TEXT"
//   the text viewer    "[viewer TITLE]", its text, "[end viewer]"
//   the status window  its text when the command ends, if the command wrote it
//   the progress bar   a line on standard error, only when that is a terminal
class TextOperator : public Operator {
public:
    TextOperator(std::FILE* out, std::FILE* err, bool progressToTerminal);

    void setStatus(const std::string& text) override;
    std::string status() const override { return m_status; }
    void message(const std::string& text, const std::string& caption = {}) override;
    void showText(const std::string& title, const std::string& text) override;
    void showProgress(bool visible) override;
    void setProgress(int position) override;
    // Ctrl-C or SIGTERM came.
    bool stopRequested() override;

    // A command begins: the status window counts as untouched.
    void beginCommand();
    // A command ended: its status text, if it wrote one, after the message
    // boxes held. With `withhold` (a value read that cannot stand) the held
    // boxes are dropped, and with `valueInStatus` the status's answer line
    // too; one line then says the value is withheld.
    void endCommand(bool withhold = false, bool valueInStatus = false);
    // Message boxes are held until the command ends: it shows a value read
    // from the module, known valid only once its whole answer came.
    void holdMessages(bool on) { m_holding = on; }
    // What the running (or last) command showed.
    const CommandRecord& record() const { return m_record; }
    // JSON results: nothing of the command's own is printed, only recorded.
    void setRecordOnly(bool on) { m_recordOnly = on; }
    bool recordOnly() const { return m_recordOnly; }
    // Keeps a text for the command's result as a viewer would, never shown
    // (what a command printed in its own form).
    void keepViewer(const std::string& title, const std::string& text)
    {
        m_record.viewers.emplace_back(title, text);
    }
    // The script line running (0: none): errors then begin "line N: ".
    void setLine(int line) { m_line = line; }
    // Whether error() was called since the command began.
    bool errorSaid() const { return m_errorSaid; }
    // A line on standard error (refusals of the command line).
    void error(const std::string& text);
    // A line of a command's own results on standard output (a JSON result,
    // sd-ls), control characters escaped for a terminal as the rest is.
    void printLine(const std::string& text);
    // Escape control characters in what goes to standard output (see
    // TerminalText.h): for a terminal. Off, the text goes out byte for byte.
    void setEscapeControls(bool on) { m_escapeControls = on; }
    // Each carriage return and line feed (or either alone) as one line break.
    static std::string lines(const std::string& text);
    // A status text whose value is withheld: without its answer line when that
    // shows the value, and a line saying why.
    static std::string withheldStatus(const std::string& status, bool valueInStatus);
    // The text's lines, split at each carriage return, line feed or both.
    static std::vector<std::string> splitLines(const std::string& text);

private:
    // What goes to standard output: line breaks as lines, escaped if asked.
    std::string shown(const std::string& text) const;

    std::FILE* m_out;
    std::FILE* m_err;
    bool m_progressToTerminal;
    bool m_progressShown = false;
    int m_progressPosition = 0; // the number the progress line shows
    bool m_escapeControls = false;
    bool m_touched = false;
    std::string m_status;
    void printMessage(const std::string& text, const std::string& caption);

    CommandRecord m_record;
    bool m_holding = false;
    std::vector<std::pair<std::string, std::string>> m_held; // caption, text
    bool m_recordOnly = false;
    int m_line = 0;
    bool m_errorSaid = false;
};

} // namespace tavrel
