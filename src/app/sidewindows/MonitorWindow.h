#pragma once

#include "monitor/MonitorSampler.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class QCheckBox;
class QComboBox;
class QFile;
class QLabel;
class QPushButton;

namespace tavrel {

class CommandHost;
class LineRunner;
class MonitorPlot;

// The "Monitor" window: the chosen ADC channels and the pins P16 to P23 read
// again and again at a chosen interval, plotted as they come and, when asked,
// recorded to a CSV file. Sampling runs through the main window's runner, off
// the window's thread, one request at a time, so the console stays in hand;
// the status window gets one line when it starts and one when it stops, the
// Traffic window shows every request. No command runs beside it: the runner
// stops the monitor before a command, Open or Close Port or Quit, and Start
// does nothing while a command runs. A line closed at the far end ends it.
class MonitorWindow : public QDialog {
    Q_OBJECT
public:
    explicit MonitorWindow(CommandHost& window);
    ~MonitorWindow() override;

    MonitorPlot* plot() const { return m_plot; }
    bool running() const { return m_running; }
    // The file the next run records to; empty for none.
    void setCsvPath(const QString& path);
    QString csvPath() const { return m_csvPath; }
    std::uint64_t failedReads() const { return m_failed; }

public slots:
    void start();
    // Returns once sampling has ended (within one request's time-out); the
    // window stays usable meanwhile.
    void stop();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QCheckBox* addCheck(const QString& text, bool checked);
    void buildLayout();
    MonitorChoice choiceFromControls() const;
    bool openCsv(const MonitorChoice& choice);
    // The timer's turn: the samples taken, the counts, the traffic.
    void pull();
    // What the sampler delivered, into the plot and the file; false for nothing.
    bool takeSamples();
    // Once the sampler has ended: the last samples, the file closed, the
    // stop line, the line checked.
    void finish();
    void showCounts();
    void setRunning(bool running);

    CommandHost& m_window;
    QPointer<LineRunner> m_runner; // gone once the main window is going
    MonitorPlot* m_plot;
    QCheckBox* m_channels[4] = {};
    QCheckBox* m_pins = nullptr;
    QComboBox* m_interval = nullptr;
    QCheckBox* m_fixedRange = nullptr;
    QCheckBox* m_record = nullptr;
    QLabel* m_file = nullptr;
    QLabel* m_rate = nullptr;
    QLabel* m_failedLabel = nullptr;
    QLabel* m_state = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    QTimer m_pullTimer;

    QString m_csvPath;
    std::unique_ptr<QFile> m_csv;
    bool m_csvFailed = false;
    QString m_csvError;
    MonitorChoice m_choice;
    std::int64_t m_startWallMs = 0;
    std::uint64_t m_samples = 0; // taken from the sampler in this run
    std::uint64_t m_failed = 0;

    bool m_running = false;
    // Shared with the sampling thread.
    std::atomic<bool> m_stopAsked{false};
    std::mutex m_mutex;
    std::vector<MonitorSample> m_pending;
    MonitorEnd m_end = MonitorEnd::Stopped;
};

} // namespace tavrel
