/*
 * Runs a sampling session and feeds its results to a plot, the labels and an optional CSV file.
 * start() checks the runner and the controls, opens the record and hands the runner a function
 * that pushes samples into m_pending on the sampling thread. A timer calls pull() on the window's
 * thread, where takeSamples() empties m_pending into the plot, the counts and the file. When
 * sampling ends, finish() drains the rest before it closes the file and reports. m_mutex guards
 * m_pending and m_end; the atomic m_stopAsked lets the window end a run from its side.
 */
#include "sidewindows/MonitorWindow.h"

#include "auxio/CReadAdcDialog.h"
#include "files/LocalFile.h"
#include "monitor/MonitorCsv.h"
#include "running/CommandHost.h"
#include "running/LineRunner.h"
#include "sidewindows/MonitorPlot.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>

namespace tavrel {

namespace {

// How often the plot, the counts and the Traffic window catch up: 30 times a
// second.
constexpr int kPullMs = 33;

// ms goes into the combo box as item data, so the text can be reworded without touching the
// interval used; 0 stands for no chosen interval.
struct IntervalEntry {
    const char* text;
    std::int64_t ms;
};
constexpr IntervalEntry kIntervals[] = {
    {"As fast as the line allows", 0},
    {"10 ms", 10},
    {"20 ms", 20},
    {"50 ms", 50},
    {"100 ms", 100},
    {"200 ms", 200},
    {"500 ms", 500},
    {"1 s", 1000},
    {"2 s", 2000},
    {"5 s", 5000},
    {"10 s", 10000},
};

// Channels 1 and 3 with the pins at "100 ms" give "Monitor started: CH1, CH3, P16 to P23; 100 ms."
// Lower case fits the interval text into the middle of the sentence.
QString startLine(const MonitorChoice& choice, const QString& interval)
{
    QStringList watched;
    for (const int channel : choice.channels)
        watched << QStringLiteral("CH%1").arg(channel);
    if (choice.pins)
        watched << QStringLiteral("P16 to P23");
    return QStringLiteral("Monitor started: %1; %2.")
        .arg(watched.join(QStringLiteral(", ")), interval.toLower());
}

// "Monitor stopped: 120 samples, 2 failed reads."
std::string stopLine(std::uint64_t samples, std::uint64_t failed)
{
    // The counts text has to begin with "Monitor:", because its first 8 characters are cut off and
    // replaced. The space after the colon comes from the rest of that text.
    const std::string counts = monitorCountsText(samples, failed);
    const std::string head = "Monitor:";
    return "Monitor stopped:" + counts.substr(head.size());
}

} // namespace

MonitorWindow::MonitorWindow(CommandHost& window)
    : QDialog(window.dialogParent()), m_window(window), m_runner(&window.runner()),
      m_plot(new MonitorPlot(this))
{
    setWindowTitle(QStringLiteral("Monitor"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Has to come before setRunning(), which uses the controls created here.
    buildLayout();
    m_pullTimer.setInterval(kPullMs);
    connect(&m_pullTimer, &QTimer::timeout, this, &MonitorWindow::pull);
    setRunning(false);
}

// m_plot can still take samples here: child widgets are deleted by the base class destructor,
// which runs after this body.
MonitorWindow::~MonitorWindow()
{
    // The main window's runner has ended the sampling by now (it goes before
    // the window's children), or ends it here while this window still takes
    // what it delivers.
    m_stopAsked = true;
    if (m_running && m_runner)
        m_runner->endSamplingNow();
    takeSamples(); // the record keeps every sample taken
}

QCheckBox* MonitorWindow::addCheck(const QString& text, bool checked)
{
    auto* box = new QCheckBox(text, this);
    box->setChecked(checked);
    return box;
}

void MonitorWindow::buildLayout()
{
    auto* channels = new QGroupBox(QStringLiteral("Channels"), this);
    auto* channelGrid = new QGridLayout(channels);
    for (int n = 0; n < 4; ++n) {
        // Channel n goes to row n / 2, column n % 2, so channel 3 lands in row 1, column 1.
        // Channel 0 is the one that starts unchecked.
        m_channels[n] = addCheck(CReadAdcDialog::channelName(n), n != 0);
        channelGrid->addWidget(m_channels[n], n / 2, n % 2);
    }
    m_pins = addCheck(QStringLiteral("Pins P16 to P23"), false);
    channelGrid->addWidget(m_pins, 2, 0);

    m_interval = new QComboBox(this);
    m_interval->setAccessibleName(QStringLiteral("Interval"));
    for (const IntervalEntry& entry : kIntervals)
        m_interval->addItem(QString::fromLatin1(entry.text), QVariant::fromValue(entry.ms));
    m_fixedRange = addCheck(QStringLiteral("Fixed range 0 to 1023"), false);
    // This box stays enabled during a run, since it changes only how the plot is drawn.
    connect(m_fixedRange, &QCheckBox::toggled, m_plot, &MonitorPlot::setFixedRange);
    m_record = addCheck(QStringLiteral("Record to CSV"), false);
    // Connected to clicked, not toggled: setCsvPath() calls setChecked(), which emits toggled but
    // not clicked, so the file dialog cannot open again from there. A cancelled dialog returns an
    // empty path, which clears the box again.
    connect(m_record, &QCheckBox::clicked, this, [this](bool on) {
        setCsvPath(on ? QFileDialog::getSaveFileName(this, QStringLiteral("Record to CSV"),
                                                     QStringLiteral("monitor.csv"),
                                                     QStringLiteral("CSV file (*.csv)"))
                      : QString());
    });
    m_file = new QLabel(this);

    auto* settings = new QVBoxLayout;
    auto* intervalRow = new QHBoxLayout;
    auto* intervalLabel = new QLabel(QStringLiteral("Interval:"), this);
    intervalLabel->setBuddy(m_interval);
    intervalRow->addWidget(intervalLabel);
    intervalRow->addWidget(m_interval);
    settings->addLayout(intervalRow);
    settings->addWidget(m_fixedRange);
    settings->addWidget(m_record);
    settings->addWidget(m_file);

    m_start = new QPushButton(QStringLiteral("Start"), this);
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    // Push buttons in a QDialog are auto-default, so without this Enter could start or stop a run.
    for (QPushButton* b : {m_start, m_stop})
        b->setAutoDefault(false);
    connect(m_start, &QPushButton::clicked, this, &MonitorWindow::start);
    connect(m_stop, &QPushButton::clicked, this, &MonitorWindow::stop);
    m_rate = new QLabel(this);
    m_failedLabel = new QLabel(this);
    m_state = new QLabel(this);
    auto* run = new QVBoxLayout;
    run->addWidget(m_start);
    run->addWidget(m_stop);
    run->addWidget(m_rate);
    run->addWidget(m_failedLabel);
    run->addWidget(m_state);
    run->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(channels);
    top->addLayout(settings);
    top->addLayout(run);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_plot, 1);
    // Comes last because it writes to m_rate and m_failedLabel, which must exist by then.
    showCounts();
}

// The path alone decides whether the next run records; the box and the label are set from it, so
// the three agree whether the path came from the dialog or from a caller.
void MonitorWindow::setCsvPath(const QString& path)
{
    m_csvPath = path;
    m_record->setChecked(!path.isEmpty());
    m_file->setText(path.isEmpty() ? QStringLiteral("Not recording") : path);
}

// Channels are added in ascending order. The result is a copy, so later changes to the controls do
// not reach a run already started.
MonitorChoice MonitorWindow::choiceFromControls() const
{
    MonitorChoice choice;
    for (int n = 0; n < 4; ++n) {
        if (m_channels[n]->isChecked())
            choice.channels.push_back(n);
    }
    choice.pins = m_pins->isChecked();
    choice.intervalMs = m_interval->currentData().toLongLong();
    return choice;
}

// Locks the settings a run is built from, so what the controls show stays what is being sampled.
void MonitorWindow::setRunning(bool running)
{
    m_start->setEnabled(!running);
    m_stop->setEnabled(running);
    for (QWidget* w : std::initializer_list<QWidget*>{m_channels[0], m_channels[1], m_channels[2],
                                                      m_channels[3], m_pins, m_interval, m_record})
        w->setEnabled(!running);
}

// True means the run may start: either no path is set and m_csv stays null, or the file is open
// with its header written. False means the operator has been told why.
bool MonitorWindow::openCsv(const MonitorChoice& choice)
{
    m_csv.reset();
    m_csvFailed = false;
    m_csvError.clear();
    if (m_csvPath.isEmpty())
        return true;
    // Opened without waiting (a FIFO nobody reads would hold the window);
    // a folder or a block device is refused.
    std::string cause;
    FileHandle opened = openRecordToWrite(localPath(m_csvPath.toStdString()), cause);
    auto file = std::make_unique<QFile>();
    // The descriptor has one owner at a time: AutoCloseHandle makes the QFile close it, so the
    // handle lets go only once open() has succeeded.
    if (opened && !file->open(opened.get(), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
        cause = file->errorString().toStdString();
    else if (opened)
        opened.release(); // the QFile closes it now
    const std::string header = monitorCsvHeader(choice);
    // A write that takes fewer bytes than asked counts as a failure, just like the -1 of an error.
    if (cause.empty() && file->write(header.data(), static_cast<qint64>(header.size())) !=
                             static_cast<qint64>(header.size()))
        cause = file->errorString().toStdString();
    if (!cause.empty()) {
        m_window.op().message("The record file could not be written: " + m_csvPath.toStdString() +
                              ": " + cause);
        return false;
    }
    // Set only after the header went in, so a non-null m_csv is ready for rows.
    m_csv = std::move(file);
    return true;
}

// The checks come before openCsv(), so a start refused by one of them leaves the record file
// alone. Nothing counts as running until the runner has accepted the sampling function.
void MonitorWindow::start()
{
    if (running())
        return;
    if (m_window.runner().busy()) {
        m_state->setText(QStringLiteral("A command is running: start again when it has ended."));
        return;
    }
    const MonitorChoice choice = choiceFromControls();
    if (choice.empty()) {
        m_state->setText(QStringLiteral("Choose a channel or the pins."));
        return;
    }
    if (!m_window.runner().lineOpen()) {
        m_window.op().message("No port is open. Open the port, then start the monitor.");
        return;
    }
    if (!openCsv(choice))
        return;
    // Kept for the whole run: takeSamples() counts and writes by this choice.
    m_choice = choice;
    m_plot->setChoice(choice);
    m_samples = 0;
    m_failed = 0;
    m_startWallMs = wallClockMs();
    m_pending.clear();
    // Must be cleared before sampling starts; left true by the previous run, it would end the new
    // one at once.
    m_stopAsked = false;
    // Runs on the sampling thread, with its own copy of the choice. It uses this window's members,
    // so the window must not go before sampling has ended; the destructor sees to that.
    const auto sampling = [this, choice](CommandContext& ctx, const std::atomic<bool>& stop) {
        MonitorSampler sampler(ctx, choice);
        const MonitorEnd end = sampler.run(
            {}, [this, &stop] { return stop.load() || m_stopAsked.load(); },
            [this](const MonitorSample& s) {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_pending.push_back(s);
            });
        // Stored under the lock for finish(), which reads it on the window's thread.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_end = end;
    };
    if (!m_window.runner().startSampling(sampling, [this] { finish(); }))
        return;
    m_running = true;
    m_window.op().setStatus(startLine(choice, m_interval->currentText()).toStdString());
    m_state->setText(QStringLiteral("Running"));
    showCounts();
    setRunning(true);
    m_pullTimer.start();
}

void MonitorWindow::stop()
{
    if (!running())
        return;
    // Set first, so a pull() that still runs during the wait does not treat a failed record as a
    // new reason to stop.
    m_stopAsked = true;
    m_window.runner().stopSampling(); // finish() has run
}

// Called by the timer during a run and once more by finish() for what came after the last tick.
void MonitorWindow::pull()
{
    if (takeSamples()) {
        m_plot->update();
        showCounts();
    }
    // Only asks the sampler to end; finish() does the closing once it has. The m_stopAsked test
    // makes this happen at most once a run.
    if (m_csvFailed && !m_stopAsked) {
        // Samples no longer recorded would be lost: the run ends here.
        m_stopAsked = true;
        m_state->setText(QStringLiteral("The record file could not be written."));
    }
    m_window.runner().deliverTraffic(); // hands the requests so far to the Traffic window
}

// Runs on the window's thread, as it touches the plot, the counts and the file.
bool MonitorWindow::takeSamples()
{
    std::vector<MonitorSample> taken;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // The swap keeps the lock short: the sampling thread does not wait while rows are written.
        taken.swap(m_pending);
    }
    for (const MonitorSample& s : taken) {
        ++m_samples;
        m_plot->add(s);
        // Failures are counted per read, not per sample: with three channels and the pins watched,
        // a sample missing one channel and the pins adds 2.
        for (const int channel : m_choice.channels)
            m_failed += s.adc[static_cast<std::size_t>(channel)] ? 0 : 1;
        m_failed += m_choice.pins && !s.pins ? 1 : 0;
        // After the first failed write no more rows are tried, so the file has no gap in its
        // middle; plotting and counting go on.
        if (m_csv && !m_csvFailed) {
            const std::string row = monitorCsvRow(m_choice, s, m_startWallMs);
            m_csvFailed = m_csv->write(row.data(), static_cast<qint64>(row.size())) !=
                          static_cast<qint64>(row.size());
        }
    }
    // QFile buffers writes, so a full disk may show only at the flush. One flush a turn covers all
    // rows just written.
    if (m_csv && !m_csvFailed)
        m_csvFailed = !m_csv->flush();
    // Keeps the first error, before a later call on the file can replace its text.
    if (m_csvFailed && m_csv && m_csvError.isEmpty())
        m_csvError = m_csv->errorString();
    return !taken.empty();
}

// Runs once the sampler has ended, so no sample can arrive after the drain below.
void MonitorWindow::finish()
{
    m_running = false;
    m_pullTimer.stop();
    // Must come before the file is closed, or the last samples would miss the record.
    pull();
    bool recordLost = m_csvFailed;
    if (m_csv) {
        if (!m_csv->flush() && !recordLost) {
            recordLost = true;
            m_csvError = m_csv->errorString();
        }
        m_csv->close();
        m_csv.reset();
    }
    MonitorEnd end;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        end = m_end;
    }
    // The counts of what was plotted and recorded: a sample cut short by a
    // closed line is neither.
    // The runner says a line closed at the far end once this has returned.
    m_window.op().appendStatus("\r\n" + stopLine(m_samples, m_failed));
    setRunning(false);
    showCounts();
    // A lost record is reported ahead of a closed line, because data is missing from the file.
    if (recordLost) {
        m_state->setText(QStringLiteral("Stopped: the record file could not be written."));
        m_window.op().message("The record file could not be written: " +
                              (m_csvPath + ": " + m_csvError).toStdString() +
                              "\nThe samples taken after that are not in it.");
    } else if (end == MonitorEnd::LineClosed) {
        m_state->setText(QStringLiteral("Stopped: the line was closed."));
    } else {
        m_state->setText(QStringLiteral("Stopped"));
    }
}

// The rate comes from the plot's recent samples, with one decimal; the failed reads are those of
// the whole run.
void MonitorWindow::showCounts()
{
    m_rate->setText(QStringLiteral("Rate: %1 samples/s").arg(m_plot->sampleRate(), 0, 'f', 1));
    m_failedLabel->setText(QStringLiteral("Failed reads: %1").arg(m_failed));
}

void MonitorWindow::closeEvent(QCloseEvent* event)
{
    stop();
    QDialog::closeEvent(event);
}

// Escape reaches reject() without a close event, so both paths stop the run; a second stop()
// returns at once.
void MonitorWindow::reject()
{
    stop();
    QDialog::reject();
}

} // namespace tavrel
