/*
 * Shows a command's status, messages and progress in Qt widgets. Status and progress updates end
 * in repaint(), which handles pending events so the window is redrawn while the caller still
 * works; message() and showText() instead block until the operator closes their box.
 */
#include "QtOperator.h"

#include "AppInfo.h"
#include "CFileDirectoryDialog.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

QtOperator::QtOperator(QWidget* owner, QPlainTextEdit* statusWindow, QProgressBar* progressBar)
    : m_owner(owner), m_statusWindow(statusWindow), m_progressBar(progressBar)
{
}

void QtOperator::setStatus(const std::string& text)
{
    // Stored ahead of the null check and with its CR LF pairs intact, so m_status holds the
    // caller's exact text even without a status window.
    m_status = text;
    if (!m_statusWindow)
        return;
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_statusWindow->setPlainText(shown);
    showLastLine();
    repaint();
}

void QtOperator::message(const std::string& text, const std::string& caption)
{
    const QString title = caption.empty() ? AppInfo::kName : QString::fromStdString(caption);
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
    repaint();
}

void QtOperator::setProgress(int position)
{
    if (!m_progressBar)
        return;
    // The bar ignores values outside the range set in showProgress(): 101 leaves it where it was.
    m_progressBar->setValue(position);
    repaint();
}

void QtOperator::showLastLine()
{
    // The last line is the verdict; it is shown from its start.
    m_statusWindow->setTextCursor(QTextCursor(m_statusWindow->document()->lastBlock()));
    m_statusWindow->ensureCursorVisible();
    m_statusWindow->horizontalScrollBar()->setValue(0);
}

void QtOperator::repaint()
{
    // Clicks and keys stay queued for a later event loop, so they cannot start anything from
    // inside this call. Timers and other events do run here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
