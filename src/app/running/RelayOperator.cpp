/*
 * Carries operator calls from a command's thread to the thread of m_context and holds the caller
 * until each has run.
 */
#include "running/RelayOperator.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace tavrel {

void RelayOperator::onWindowThread(const std::function<void()>& call) const
{
    // A blocking queued call to the caller's own thread would deadlock, so here the call is made
    // directly.
    if (QThread::currentThread() == m_context->thread()) {
        call();
        return;
    }
    // The wait is also what lets the lambdas below capture arguments and locals by reference: the
    // caller's stack frame outlives the call.
    QMetaObject::invokeMethod(m_context, call, Qt::BlockingQueuedConnection);
}

void RelayOperator::setStatus(const std::string& text)
{
    onWindowThread([&] { m_target.setStatus(text); });
}

std::string RelayOperator::status() const
{
    std::string text;
    onWindowThread([&] { text = m_target.status(); });
    return text;
}

void RelayOperator::message(const std::string& text, const std::string& caption)
{
    onWindowThread([&] { m_target.message(text, caption); });
}

void RelayOperator::showText(const std::string& title, const std::string& text)
{
    onWindowThread([&] { m_target.showText(title, text); });
}

void RelayOperator::showProgress(bool visible)
{
    onWindowThread([&] { m_target.showProgress(visible); });
}

void RelayOperator::setProgress(int position)
{
    onWindowThread([&] { m_target.setProgress(position); });
}

void RelayOperator::showActivity(const std::string& text)
{
    onWindowThread([&] { m_target.showActivity(text); });
}

} // namespace tavrel
