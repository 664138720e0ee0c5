/*
 * Watches the whole application for dialogs and popups being hidden and notes the time. active()
 * then compares that time with the clock.
 */
#include "window/EscapeGrace.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

namespace tavrel {

EscapeGrace::EscapeGrace(QWidget* mainWindow, const Clock& clock)
    : QObject(mainWindow), m_mainWindow(mainWindow), m_clock(&clock)
{
    QCoreApplication::instance()->installEventFilter(this);
}

void EscapeGrace::begin()
{
    m_endedMs = m_clock->nowMs();
    m_ended = true;
}

bool EscapeGrace::active() const
{
    // Something that ended at 5000 ms counts up to 6999 and no longer at 7000.
    return m_ended && m_clock->nowMs() - m_endedMs < kGraceMs;
}

bool EscapeGrace::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Hide || !watched->isWidgetType())
        return false;
    const auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow() || w == m_mainWindow)
        return false;
    // Dialogs and message boxes, the colour chooser, menus and the palette;
    // not a tooltip going.
    if (qobject_cast<const QDialog*>(w) || w->windowType() == Qt::Popup)
        begin();
    // Returning false lets the event go on to its widget; this filter only observes.
    return false;
}

} // namespace tavrel
