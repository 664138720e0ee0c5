#pragma once

#include <QObject>

class QPushButton;

namespace tavrel {

// Hears the operator's stop while a long command runs on the UI thread: the
// Stop button beside the progress bar, or Esc. Between rows and blocks the
// command asks poll(), which lets the window handle what is pending; every
// other click and key is swallowed, so no second command can start.
class StopListener : public QObject {
    Q_OBJECT
public:
    explicit StopListener(QPushButton* stopButton);

    // A command begins: no stop asked for yet.
    void reset() { m_stop = false; }
    // Handles pending events; true once the operator asked to stop.
    bool poll();
    bool requested() const { return m_stop; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onStopButton(QObject* watched) const;

    QPushButton* m_stopButton;
    bool m_stop = false;
};

} // namespace tavrel
