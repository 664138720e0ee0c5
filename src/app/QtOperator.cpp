#include "QtOperator.h"

#include "AppInfo.h"
#include "CFileDirectoryDialog.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>

QtOperator::QtOperator(QWidget* owner, QPlainTextEdit* statusWindow, QProgressBar* progressBar)
    : m_owner(owner), m_statusWindow(statusWindow), m_progressBar(progressBar)
{
}

void QtOperator::setStatus(const std::string& text)
{
    m_status = text;
    if (!m_statusWindow)
        return;
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_statusWindow->setPlainText(shown);
    m_statusWindow->verticalScrollBar()->setValue(0);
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
    m_progressBar->setValue(position);
    repaint();
}

void QtOperator::repaint()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
