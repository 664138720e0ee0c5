#pragma once

#include <string>

namespace tavrel {

// What the person at the console sees. The window shows it in its status
// edit, message boxes, the text viewer and the progress bar; the command line
// prints it. Procedures report through it and never ask it for parameters.
// Threads: an operator is called from one thread at a time. The window's own
// lives on the window's thread; a command running on another reaches it
// through a relay that carries each call over and waits for it (only
// stopRequested() may be asked from any thread).
class Operator {
public:
    virtual ~Operator() = default;

    // The status window: commands replace its whole text; answer readers
    // read it and append to it. "\r\n" separates its lines.
    virtual void setStatus(const std::string& text) = 0;
    virtual std::string status() const = 0;
    void appendStatus(const std::string& text) { setStatus(status() + text); }

    // A modal message box with one OK button; returns when it is closed. An
    // empty caption means the application's name.
    virtual void message(const std::string& text, const std::string& caption = {}) = 0;

    // The text viewer, modal; returns when it is closed.
    virtual void showText(const std::string& title, const std::string& text) = 0;

    // The progress bar, range 0 to 100. While it is shown the window repaints
    // but takes no input, so no other command can start.
    virtual void showProgress(bool visible) = 0;
    virtual void setProgress(int position) = 0;
    // While the progress bar shows: how far the command got, e.g. "Sending
    // picture... 48,000 of 153,612 bytes". The window shows it in place of
    // the status text until the bar goes; the status text stays as the
    // command wrote it. The command line shows its bar instead.
    virtual void showActivity(const std::string& text) { (void)text; }

    // Whether the operator asked the running command to stop (Stop or Esc in
    // the window, Ctrl-C or SIGTERM on the command line). The long commands
    // ask before every row or block and end there, asking nothing.
    virtual bool stopRequested() { return false; }
};

// How a command ended, for scripts: the exit statuses of the command line.
enum class Outcome {
    Done = 0,      // every status byte read was 6, nothing aborted
    Failed = 3,    // the module answered something else or nothing, or an abort
    Refused = 2,   // refused before anything was sent
    Stopped = 130, // the operator stopped it part way
};

// The outcome of several commands: the highest status among them.
constexpr Outcome worse(Outcome a, Outcome b)
{
    return static_cast<int>(a) >= static_cast<int>(b) ? a : b;
}

} // namespace tavrel
