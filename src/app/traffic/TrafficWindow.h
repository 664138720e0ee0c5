#pragma once

#include "traffic/TrafficLog.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace tavrel {

class TrafficView;

// The "Traffic" window: every chunk the console wrote and read, newest last.
// It looks at the log ten times a second while it is shown, so a command
// only ever appends to the log and never waits for the window.
class TrafficWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 100;

    TrafficWindow(TrafficLog& log, QWidget* parent = nullptr);

    TrafficView* view() const { return m_view; }
    QLabel* droppedNote() const { return m_dropped; }
    // Takes in what the log holds now (the timer calls it).
    void refresh();
    // Writes the whole log to a file in the trace format; false when that failed.
    bool saveTo(const QString& path, QString* why = nullptr);

public slots:
    void clearLog();
    void save();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TrafficLog& m_log;
    TrafficView* m_view;
    QLabel* m_dropped;
    QTimer m_timer;
};

} // namespace tavrel
