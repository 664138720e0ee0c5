#pragma once

#include "protocol/Operator.h"

#include <cstdio>
#include <string>

namespace tavrel {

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
    void beginCommand() { m_touched = false; }
    // A command ended: its status text, if it wrote one.
    void endCommand();
    // A line on standard error (refusals of the command line).
    void error(const std::string& text);
    // A line of a command's own results on standard output (sd-ls).
    void printLine(const std::string& text);
    // Escape control characters in what goes to standard output (see
    // TerminalText.h): for a terminal. Off, the text goes out byte for byte.
    void setEscapeControls(bool on) { m_escapeControls = on; }
    // Each carriage return and line feed (or either alone) as one line break.
    static std::string lines(const std::string& text);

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
};

} // namespace tavrel
