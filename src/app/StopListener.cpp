/*
 * Collects a stop request during a long command. The listener filters the whole application's
 * events, but only while poll() runs; Esc or the button's clicked signal sets m_stop, which then
 * stays set until reset().
 */
#include "StopListener.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace tavrel {

StopListener::StopListener(QPushButton* stopButton) : m_stopButton(stopButton)
{
    connect(m_stopButton, &QPushButton::clicked, this, [this] { m_stop = true; });
}

bool StopListener::poll()
{
    // A filter on the application object sees events before their receivers do. It comes off again
    // below, so input works normally outside poll().
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::instance()->removeEventFilter(this);
    return m_stop;
}

bool StopListener::onStopButton(QObject* watched) const
{
    return m_stopButton->isVisible() && watched == m_stopButton;
}

bool StopListener::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            m_stop = true;
        // Esc is swallowed too; otherwise it could also close the dialog that has the focus.
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return !onStopButton(watched);
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    // Paint and timer events pass, so the window keeps redrawing.
    default:
        return false;
    }
}

} // namespace tavrel
