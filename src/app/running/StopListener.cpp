/*
 * Filters the whole application's events between arm() and disarm(), holding back input to one
 * window and turning Esc or a click on Stop into a flag. The flag outlasts disarm(), so it can
 * still be read until the next arm().
 */
#include "running/StopListener.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace tavrel {

StopListener::StopListener(QWidget* window, QPushButton* stopButton)
    : m_window(window), m_stopButton(stopButton)
{
    connect(m_stopButton, &QPushButton::clicked, this, [this] { m_stop = true; });
}

void StopListener::arm()
{
    m_stop = false;
    // A repeated arm() only clears the flag; the filter is already in place.
    if (!m_armed)
        QCoreApplication::instance()->installEventFilter(this);
    m_armed = true;
}

void StopListener::disarm()
{
    if (m_armed)
        QCoreApplication::instance()->removeEventFilter(this);
    m_armed = false;
}

bool StopListener::eventFilter(QObject* watched, QEvent* event)
{
    // Input reaches the platform's window object first and then the widget
    // under it: only the widget decides, so a click on Stop gets through.
    if (!watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    // A dialog is its own window() even when the main window is its parent, so its input passes.
    if (target->window() != m_window)
        return false;
    return swallow(target, event);
}

bool StopListener::swallow(QWidget* target, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            m_stop = true;
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Mouse events for the Stop button must pass, or clicked would never fire.
        return target != m_stopButton;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace tavrel
