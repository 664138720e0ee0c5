#pragma once

#include "serial/Clock.h"

#include <QObject>
#include <cstdint>

class QWidget;

namespace tavrel {

// Keys meant for something that has just gone: for 2 s after a command was
// stopped, or after a dialog, a message box, a menu or the colour palette
// closed, an Esc in the main window is taken as meant for that (pressed
// again because the first seemed slow) and not as Cancel for the window.
// Lives on the window's thread.
class EscapeGrace : public QObject {
    Q_OBJECT
public:
    static constexpr int kGraceMs = 2000;

    // Watches the windows of the application other than `mainWindow`, on
    // `clock` (which outlives this).
    EscapeGrace(QWidget* mainWindow, const Clock& clock);
    // Tests time it on a virtual clock.
    void setClock(const Clock& clock) { m_clock = &clock; }

    // Something the operator's keys were meant for ended now.
    void begin();
    // Whether an Esc now still belongs to what ended.
    bool active() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_mainWindow;
    const Clock* m_clock;
    std::int64_t m_endedMs = 0;
    bool m_ended = false; // until something ended, Esc is Cancel
};

} // namespace tavrel
