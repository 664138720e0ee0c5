#pragma once

#include <QObject>
#include <atomic>

class QPushButton;
class QWidget;

namespace tavrel {

// Hears the operator's stop while a long command runs off the window's
// thread: the Stop button beside the progress bar, or Esc in the window.
// While armed, every other click, key or close addressed to the main window
// is swallowed, so no second command can start and the Esc that stopped a
// command never reaches the window afterwards. Windows the command opens
// itself (message boxes, the text viewer) and the Traffic window take input
// as usual.
class StopListener : public QObject {
    Q_OBJECT
public:
    StopListener(QWidget* window, QPushButton* stopButton);

    // A command begins: no stop asked for yet; input to the window is held.
    void arm();
    // The command has ended: the window takes input again.
    void disarm();
    // Any thread may ask.
    bool requested() const { return m_stop.load(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool swallow(QWidget* target, QEvent* event);

    QWidget* m_window;
    QPushButton* m_stopButton;
    std::atomic<bool> m_stop{false};
    bool m_armed = false;
};

} // namespace tavrel
