/*
 * Shows a command's texts, boxes and progress on the window's widgets and keeps what is needed to
 * close the command off. beginCommand() arms the stop listener and clears the record of the
 * previous command; setStatus() and message() then note what the running command wrote and said.
 * endCommand() uses that record to choose the last status text. Passing activity goes to the same
 * widget but never into m_status, so the last real status can be put back.
 */
#include "running/QtOperator.h"

#include "dialogs/CFileDirectoryDialog.h"
#include "running/StopListener.h"
#include "window/AppInfo.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace tavrel {

// The Stop button shares the progress bar's parent, so showProgress() can place it with the bar's
// own coordinates. Without a bar the owner is the parent, and the button stays hidden.
QtOperator::QtOperator(QWidget* owner, QPlainTextEdit* statusWindow, QProgressBar* progressBar)
    : m_owner(owner), m_statusWindow(statusWindow), m_progressBar(progressBar),
      m_stopButton(new QPushButton(QStringLiteral("Stop"),
                                   progressBar ? progressBar->parentWidget() : owner))
{
    m_stopButton->setObjectName(QStringLiteral("stop"));
    // In a dialog an auto-default button could be pressed by Enter; only a click or Esc may stop a
    // command.
    m_stopButton->setAutoDefault(false);
    m_stopButton->setFocusPolicy(Qt::NoFocus);
    m_stopButton->hide();
    m_stop = std::make_unique<StopListener>(owner, m_stopButton);
}

QtOperator::~QtOperator() = default;

void QtOperator::beginCommand()
{
    m_stop->arm();
    m_inCommand = true;
    // A status written before this point belongs to no command and must not gain a verdict line.
    m_statusWritten = false;
    m_lastMessage.clear();
}

void QtOperator::endCommand(Outcome outcome)
{
    m_stop->disarm();
    // Cleared before the setStatus() calls below, so that they do not count as the command's own
    // writing.
    m_inCommand = false;
    // "Sending file to SD..." says what is under way; a verdict does not end so.
    const bool verdictMissing = (outcome == Outcome::Refused || outcome == Outcome::Failed) &&
                                m_statusWritten && !m_lastMessage.empty() &&
                                m_status.ends_with("...");
    // For example, a status of "Reading..." and a last box saying "No card" end as two lines,
    // "Reading..." and "No card". A status without the closing dots is left alone.
    if (verdictMissing)
        setStatus(m_status + "\r\n" + m_lastMessage);
    // However the command ended, what it wrote stays, not how far it got.
    else if (m_activityShown)
        setStatus(m_status);
}

bool QtOperator::stopRequested()
{
    return m_stop->requested();
}

void QtOperator::setStatus(const std::string& text)
{
    m_statusWritten = m_inCommand;
    m_status = text;
    m_activityShown = false;
    show(text);
}

void QtOperator::showActivity(const std::string& text)
{
    // m_status stays as it was, so status() still returns the command's text and the activity can
    // be undone later.
    m_activityShown = true;
    show(text);
}

void QtOperator::show(const std::string& text)
{
    if (!m_statusWindow)
        return;
    QString shown = QString::fromStdString(text);
    // Only the displayed copy changes; m_status keeps its "\r\n" for status() and for the line
    // added in endCommand().
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_statusWindow->setPlainText(shown);
    // The last line is the verdict; it is shown from its start.
    m_statusWindow->setTextCursor(QTextCursor(m_statusWindow->document()->lastBlock()));
    m_statusWindow->ensureCursorVisible();
    m_statusWindow->horizontalScrollBar()->setValue(0);
}

void QtOperator::message(const std::string& text, const std::string& caption)
{
    // A later box replaces an earlier one, so the last message becomes the verdict.
    if (m_inCommand)
        m_lastMessage = text;
    showBox(text, caption);
}

void QtOperator::notice(const std::string& text)
{
    showBox(text, {});
}

void QtOperator::showBox(const std::string& text, const std::string& caption)
{
    const QString title = caption.empty() ? appinfo::kName : QString::fromStdString(caption);
    QMessageBox box(QMessageBox::NoIcon, title, QString::fromStdString(text), QMessageBox::Ok,
                    m_owner);
    box.exec();
}

void QtOperator::showText(const std::string& title, const std::string& text)
{
    CFileDirectoryDialog dlg(m_owner);
    dlg.m_strInfo = QString::fromStdString(text);
    dlg.m_strTitle = QString::fromStdString(title);
    dlg.exec();
}

void QtOperator::showProgress(bool visible)
{
    if (!m_progressBar)
        return;
    m_progressBar->setRange(0, 100);
    m_progressBar->setVisible(visible);
    // Stop stands right of the bar, as tall as the status line below allows.
    const QRect bar = m_progressBar->geometry();
    const int h = bar.height() + 8;
    // A bar 12 high gives a button 20 high, centred on the bar; the offset of 6 from right()
    // leaves 5 free pixels between them.
    m_stopButton->setGeometry(bar.right() + 6, bar.center().y() - h / 2, 48, h);
    m_stopButton->setVisible(visible);
    if (visible)
        m_stopButton->raise();
    // When the bar goes, so does how far the command got.
    if (!visible && m_activityShown)
        setStatus(m_status);
}

void QtOperator::setProgress(int position)
{
    if (!m_progressBar)
        return;
    m_progressBar->setValue(position);
}

} // namespace tavrel
