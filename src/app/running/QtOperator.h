#pragma once

#include "commands/Command.h"
#include "protocol/Operator.h"

#include <memory>
#include <string>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace tavrel {

class StopListener;

// What the person at the console sees, on the main window: the status
// window, message boxes, the text viewer and the progress bar. A dialog that
// reports by itself passes no status window and no progress bar. Lives on the
// window's thread; a command running on another reaches it through a
// RelayOperator.
class QtOperator : public Operator {
public:
    QtOperator(QWidget* owner, QPlainTextEdit* statusWindow, QProgressBar* progressBar);
    ~QtOperator() override;

    void setStatus(const std::string& text) override;
    std::string status() const override { return m_status; }
    void message(const std::string& text, const std::string& caption = {}) override;
    // A box that is not the running command's own (a request turned down
    // while it runs): it never becomes that command's verdict.
    void notice(const std::string& text);
    void showText(const std::string& title, const std::string& text) override;
    void showProgress(bool visible) override;
    void setProgress(int position) override;
    void showActivity(const std::string& text) override;
    // Stop beside the progress bar, or Esc, since the command began. Any
    // thread may ask.
    bool stopRequested() override;

    // A command begins: an earlier stop no longer counts, and the window
    // takes no input but Stop and Esc until endCommand().
    void beginCommand();
    // A command that wrote what it was doing ("Getting file from SD...") and
    // then ended refused or failed with a box leaves the box's words as the
    // status window's last line, so the text never stays as if it still ran.
    void endCommand(Outcome outcome = Outcome::Done);
    // The Stop button, shown with the progress bar.
    QPushButton* stopButton() const { return m_stopButton; }

private:
    // Shows a text in the status window, its last line in view.
    void show(const std::string& text);
    void showBox(const std::string& text, const std::string& caption);

    QWidget* m_owner;
    QPlainTextEdit* m_statusWindow;
    QProgressBar* m_progressBar;
    QPushButton* m_stopButton;
    std::unique_ptr<StopListener> m_stop;
    std::string m_status; // as the commands wrote it, "\r\n" between lines
    bool m_activityShown = false;
    // What the running command did, for the verdict line at its end.
    bool m_inCommand = false;
    bool m_statusWritten = false;
    std::string m_lastMessage;
};

} // namespace tavrel
