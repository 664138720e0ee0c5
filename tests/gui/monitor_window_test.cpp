// The Monitor window on a fake module: the values it answers are plotted and
// recorded, a read it leaves unanswered is a gap and a count, and Stop, Close
// Port, a command, a closed line or closing the window end the run cleanly,
// with one status line at the start and one at the end.
#include "Controls.h"
#include "FakePort.h"
#include "ModalHelper.h"
#include "ScratchFolder.h"
#include "WindowOnFakePort.h"
#include "commands/display/ClearScreen.h"
#include "dialogs/BoundDialog.h"
#include "serial/Port.h"
#include "sidewindows/MonitorPlot.h"
#include "sidewindows/MonitorWindow.h"
#include "window/CTavrel_InterfaceDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <atomic>
#include <fstream>
#include <memory>

namespace tavrel::test {

namespace {

// The module answers ADC channel c with 100 * c + the request's number, the
// pins with 0x0F, 1 ms after each request; every fifth request for channel 2
// goes unanswered; after `hangUpAfter` requests the line closes.
struct Rig : WindowOnFakePort {
    // The test's thread sets this while the sampling thread reads it, hence the atomic. The count
    // of requests goes up from 1, so -1 never matches and the line stays open unless a test sets a
    // number.
    std::atomic<int> hangUpAfter{-1};
    int requests = 0;      // the sampling thread's own
    int channel2Asked = 0; // the sampling thread's own
    MonitorWindow* monitor = nullptr;

    Rig()
    {
        // The lambda holds a pointer to this Rig, so the object must stay where it was built.
        port.respond([this](FakePort& p, const Bytes& packet) {
            // Each packet counts here, whatever its kind, and the one that reaches the limit gets
            // no answer: with 20, nineteen are handled and the twentieth closes the line.
            if (++requests == hangUpAfter.load()) {
                p.hangUp();
                return;
            }
            // An analog request is four bytes with the channel in the last one, a pins request
            // three. A packet of any other shape gets no answer.
            if (packet.size() == 4 && packet[1] == 'A' && packet[2] == 'A') {
                // The && keeps the second counter to channel 2 alone, so its 5th, 10th and 15th
                // requests are dropped whatever the other channels do.
                if (packet[3] == 2 && ++channel2Asked % 5 == 0)
                    return;
                // The remainder keeps the value within 0 to 1023. Channel 2 at request 100 gives
                // 300, sent as 0x2C, 0x01, then the 6.
                const int value = (100 * packet[3] + requests) % 1024;
                p.feed({static_cast<std::uint8_t>(value & 0xFF),
                        static_cast<std::uint8_t>(value >> 8), 6},
                       1);
            } else if (packet.size() == 3 && packet[1] == 'A' && packet[2] == 'G') {
                // Here the 6 comes before the data, while an analog answer has it last. 0x0F sets
                // the four low bits, which the record shows as P16 to P19 high and P20 to P23 low.
                p.feed({6, 0x0F}, 1);
            }
        });
        // choose() looks through the monitor's children, so the window has to exist before it is
        // called.
        openPort();
        monitor = new MonitorWindow(dlg);
        choose({1, 2}, true, "10 ms");
    }

    void openPort()
    {
        // Queued before onOpenPort(), because the modal dialog which that call opens waits until
        // its OK is clicked.
        whenModal([](QWidget* w) { control<QPushButton>(w, BoundDialog::kIdOk)->click(); });
        dlg.onOpenPort();
    }
    // Sets every channel box, not only the listed ones, so nothing from an earlier choice stays
    // checked.
    void choose(std::initializer_list<int> channels, bool pins, const QString& interval)
    {
        const auto boxes = monitor->findChildren<QCheckBox*>();
        for (QCheckBox* box : boxes) {
            const QString t = box->text();
            if (t.startsWith("CH"))
                box->setChecked(std::find(channels.begin(), channels.end(), t.mid(2, 1).toInt()) !=
                                channels.end());
            if (t.startsWith("Pins"))
                box->setChecked(pins);
        }
        auto* interval_ = monitor->findChild<QComboBox*>();
        // findText() gives -1 for a text that is not in the list, which would clear the selection,
        // so the interval must be spelled as the box shows it.
        interval_->setCurrentIndex(interval_->findText(interval));
    }
    // Matches the whole caption and gives null when there is none. The tests use the result
    // unchecked, so they must name a button that exists.
    QPushButton* button(const QString& text) const
    {
        for (QPushButton* b : monitor->findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    QString status() const { return dlg.statusWindow()->toPlainText(); }
    // Waiting turns the event loop, so the window goes on working meanwhile. More than n samples
    // may be there on return; false means five seconds passed without enough.
    bool waitSamples(std::size_t n) const
    {
        return QTest::qWaitFor([&] { return monitor->plot()->sampleCount() >= n; }, 5000);
    }
};

// A file that cannot be opened gives an empty list, and the newline after the last row adds no
// empty line, so the size is the number of rows with the header.
QStringList readLines(const std::string& path)
{
    std::ifstream in(path);
    QStringList lines;
    for (std::string line; std::getline(in, line);)
        lines << QString::fromStdString(line);
    return lines;
}

} // namespace

class MonitorWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Stops the run first, then checks that the plot, the status line and the record agree on the
    // same two numbers, the samples and the failed reads.
    void valuesArePlottedAndRecordedAndAFailedReadIsAGap()
    {
        Rig rig;
        ScratchFolder folder;
        const std::string csv = (folder.path() / "run.csv").string();
        rig.monitor->setCsvPath(QString::fromStdString(csv));
        rig.button("Start")->click();
        QVERIFY(rig.monitor->running());
        QVERIFY(!rig.button("Start")->isEnabled());
        QCOMPARE(rig.status(), QString("Monitor started: CH1, CH2, P16 to P23; 10 ms."));
        // With channel 2 asked once a sample, twelve samples include its 5th and 10th requests.
        // That gives the two failures expected below, with good reads on both sides of the first
        // gap.
        QVERIFY(rig.waitSamples(12));
        rig.button("Stop")->click();
        QVERIFY(!rig.monitor->running());
        QVERIFY(rig.button("Start")->isEnabled());

        MonitorPlot& plot = *rig.monitor->plot();
        // Taken after Stop, since the run may have gone past twelve samples.
        const std::size_t n = plot.sampleCount();
        const QRectF area = plot.traceArea();
        QCOMPARE(plot.traceOf(1, area).size(), std::size_t{1}); // never failed: one line
        QVERIFY2(plot.traceOf(2, area).size() >= 2, "a failed read breaks the trace");
        QCOMPARE(plot.traceOf(3, area).size(), std::size_t{0}); // not chosen
        const std::uint64_t failed = rig.monitor->failedReads();
        // The counter is a plain int of the sampling thread, so it is read only once the run has
        // ended. The division drops the rest: 12 requests give 2 failures.
        QCOMPARE(failed, static_cast<std::uint64_t>(rig.channel2Asked / 5));
        QVERIFY(failed >= 2);
        QVERIFY(plot.sampleRate() > 0.0);
        QVERIFY2(rig.status().endsWith(
                     QString("\nMonitor stopped: %1 samples, %2 failed reads.").arg(n).arg(failed)),
                 qPrintable(rig.status()));
        // Three requests a sample: two channels and the pins. Answers are logged too, so this is
        // only a lower bound.
        QVERIFY(rig.dlg.traffic().size() >= n * 3); // the Traffic window has every request

        // One row a sample, written as it came, the gap an empty field.
        const QStringList lines = readLines(csv);
        QCOMPARE(lines.value(0), QString("time,seconds,adc1,adc2,p16,p17,p18,p19,p20,p21,p22,p23"));
        QCOMPARE(lines.size(), static_cast<int>(n) + 1);
        int gaps = 0;
        for (const QString& row : lines.mid(1)) {
            const QStringList f = row.split(',');
            // Time, seconds, two channels and eight pins. split() keeps empty fields, so a row
            // with a gap still has twelve.
            QCOMPARE(f.size(), 12);
            QVERIFY2(f[0].endsWith('Z') && !f[2].isEmpty(), qPrintable(row));
            QCOMPARE(f.mid(4).join(','), QString("1,1,1,1,0,0,0,0"));
            gaps += f[3].isEmpty() ? 1 : 0;
        }
        QCOMPARE(static_cast<std::uint64_t>(gaps), failed);
        // A missing value becomes -1, which no reading from 0 to 1023 can equal.
        QCOMPARE(lines.last().split(',')[2].toInt(), plot.lastValue(1).value_or(-1));
    }

    void closePortACommandOrClosingTheWindowEndsTheRun()
    {
        Rig rig;
        rig.button("Start")->click();
        QVERIFY(rig.waitSamples(3));
        rig.dlg.runCommand(clearScreen);
        QVERIFY(!rig.monitor->running());
        QVERIFY2(rig.status().startsWith("Erase Screen:"), qPrintable(rig.status()));

        rig.button("Start")->click();
        QVERIFY(rig.waitSamples(3));
        rig.dlg.onClosePort();
        QVERIFY(!rig.monitor->running());
        QVERIFY(!rig.dlg.link().isOpen());
        QCOMPARE(rig.status(), QString("Serial Port Closed."));

        // The step before closed the port, and Start is refused without an open one.
        rig.openPort();
        rig.monitor->show();
        rig.button("Start")->click();
        QVERIFY(rig.waitSamples(3));
        rig.monitor->close();
        QVERIFY(!rig.monitor->running());
        QVERIFY2(rig.status().contains("\nMonitor stopped: "), qPrintable(rig.status()));
        QVERIFY(rig.dlg.link().isOpen());
    }

    void aLineClosedMidRunEndsItAndClosesThePort()
    {
        Rig rig;
        // At three requests a sample, the twentieth falls in the seventh, so the line closes with
        // a run well under way.
        rig.hangUpAfter = 20;
        rig.button("Start")->click();
        QVERIFY(QTest::qWaitFor([&] { return !rig.monitor->running(); }, 5000));
        QVERIFY2(rig.status().contains("\nMonitor stopped: ") &&
                     rig.status().endsWith(QString("\n") + kClosedAtFarEnd),
                 qPrintable(rig.status()));
        QVERIFY(!rig.dlg.link().isOpen());
        QCOMPARE(rig.dlg.portState()->text(), QString("(not open)"));
        QVERIFY(rig.button("Start")->isEnabled());
    }

    void aRecordThatCannotBeWrittenEndsTheRunAndSaysSo()
    {
        if (!QFile::exists("/dev/full"))
            QSKIP("needs /dev/full, a file every write to fails");
        Rig rig;
        rig.monitor->setCsvPath("/dev/full");
        QString said;
        whenModalOf<QMessageBox>([&said](QMessageBox* box) {
            said = box->text();
            box->accept();
        });
        rig.button("Start")->click();
        QVERIFY(QTest::qWaitFor([&] { return !rig.monitor->running(); }, 5000));
        // A wait of its own, since the run may already count as ended before the message box has
        // been answered.
        QVERIFY(QTest::qWaitFor([&] { return !said.isEmpty(); }, 5000));
        QVERIFY2(said.startsWith("The record file could not be written: /dev/full: "),
                 qPrintable(said));
        QVERIFY2(rig.status().contains("\nMonitor stopped: "), qPrintable(rig.status()));
    }

    void startWithoutAnOpenPortIsRefused()
    {
        Rig rig;
        // The Rig opens the port as it is built, so it has to be closed again here.
        rig.dlg.onClosePort();
        QString said;
        whenModalOf<QMessageBox>([&said](QMessageBox* box) {
            said = box->text();
            box->accept();
        });
        rig.button("Start")->click();
        QVERIFY(!rig.monitor->running());
        QVERIFY2(said.contains("No port is open"), qPrintable(said));
    }
};

} // namespace tavrel::test

QTEST_MAIN(tavrel::test::MonitorWindowTest)
#include "monitor_window_test.moc"
