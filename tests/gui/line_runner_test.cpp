// The runner that owns the line: one use at a time, a request while a command
// runs refused with a message (never dropped), the buttons grey meanwhile, the
// Monitor's sampling ended before a command, a hang-up noticed while idle;
// and the keys around it: Esc meant for what just ended, Enter in the status
// window.

#include "ModalHelper.h"
#include "WindowOnFakePort.h"
#include "commands/display/ClearScreen.h"
#include "commands/transfer/FileTransfer.h"
#include "running/LineRunner.h"
#include "serial/Port.h"
#include "window/CTavrel_InterfaceDlg.h"
#include "window/EscapeGrace.h"
#include "window/MainWindowIds.h"

#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <thread>

namespace tavrel::test {

namespace {

// A window on a fake port with its runner wired up, built afresh by each test so that nothing
// carries over. Tests use the line without opening it first: the Enter test finds link().isOpen()
// true on a new Rig.
struct Rig : WindowOnFakePort {
    Rig()
    {
        dlg.link().setTexts("fake", "115200");
        // The function captures this, so a Rig has to stay at its address while the runner may
        // call it; the tests keep it as a local.
        dlg.runner().useLink("Open Port", [this](Operator& op) { dlg.link().openAndReport(op); });
    }
    LineRunner& runner() { return dlg.runner(); }
    QString status() const { return dlg.statusWindow()->toPlainText(); }
};

// A procedure that holds the line until `release` is set (on its own thread).
LineRunner::Procedure holding(std::atomic<bool>& release)
{
    // The flag is captured by reference and read from the command's thread, so it has to be atomic
    // and outlive the run.
    return [&release](CommandContext&) {
        // Nothing but the flag ends this loop. A test that forgot to set it would never get back
        // from run().
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Outcome::Done;
    };
}

} // namespace

// Qt Test calls the private slots one by one as tests.
class LineRunnerTest : public QObject {
    Q_OBJECT
private slots:
    void aRequestWhileACommandRunsIsRefusedWithAMessage()
    {
        Rig rig;
        std::atomic<bool> release{false};
        Outcome second = Outcome::Done;
        bool secondRan = false;
        QString said;
        // The timer is queued before the blocking run() below and fires from the event loop that
        // runs while the command holds the line. That is how a second request can come from the
        // GUI thread.
        QTimer::singleShot(0, &rig.dlg, [&] {
            // Set up before the second request, because its message box blocks run() until someone
            // closes it.
            whenModalOf<QMessageBox>([&](QMessageBox* box) {
                said = box->text();
                box->accept();
            });
            second = rig.runner().run("Refresh", [&](CommandContext&) {
                secondRan = true;
                return Outcome::Done;
            });
            // Set after the second run() has returned, so the first command surely still held the
            // line when the request came.
            release = true;
        });
        const Outcome first = rig.runner().run("Send File to SD", holding(release));
        QCOMPARE(first, Outcome::Done);
        QCOMPARE(second, Outcome::Refused);
        QVERIFY(!secondRan);
        QCOMPARE(said, LineRunner::refusalText("Refresh"));
        // The line above would pass with whatever wording refusalText() gives; this one pins how
        // the message begins.
        QVERIFY(said.startsWith("Refresh was not started: another command is using the line."));
        // Free again: the next request runs.
        QCOMPARE(rig.runner().run("Refresh", [](CommandContext&) { return Outcome::Done; }),
                 Outcome::Done);
    }

    void buttonsAreGreyWhileACommandRunsAndComeBackAfter()
    {
        Rig rig;
        std::atomic<bool> release{false};
        QList<bool> busySignals;
        connect(&rig.runner(), &LineRunner::busyChanged, this,
                [&](bool busy) { busySignals << busy; });
        // Both start as true, the wrong answer, so the test fails if the timer function never ran.
        bool clearEnabled = true;
        bool quitEnabled = true;
        QTimer::singleShot(0, &rig.dlg, [&] {
            clearEnabled = rig.dlg.button(kIdClearScreen)->isEnabled();
            quitEnabled = rig.dlg.button(kIdQuit)->isEnabled();
            release = true;
        });
        rig.runner().run("Clear Screen", holding(release));
        QVERIFY(!clearEnabled);
        QVERIFY(!quitEnabled);
        // One change each way: a repeated or missing signal would alter the list.
        QCOMPARE(busySignals, (QList<bool>{true, false}));
        QVERIFY(rig.dlg.button(kIdClearScreen)->isEnabled());
        QVERIFY(rig.dlg.button(kIdOpenPort)->isEnabled());
    }

    void aCommandEndsTheSamplingFirstThenRuns()
    {
        Rig rig;
        QStringList order;
        // startSampling() returns while the first function still runs. The second one is the
        // notice that it has ended.
        const bool started = rig.runner().startSampling(
            [](CommandContext&, const std::atomic<bool>& stop) {
                // Without the stop flag this would loop for ever, so the run() below has to set it
                // before it can go on.
                while (!stop)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            },
            [&] { order << "sampling ended"; });
        QVERIFY(started);
        QVERIFY(rig.runner().sampling());
        QVERIFY(!rig.runner().busy()); // the buttons stay live: a command may end it
        rig.runner().run("Clear Screen", [&](CommandContext&) {
            order << "command"; // on the command's thread, after the sampling joined
            return Outcome::Done;
        });
        // The list has no lock. The two entries come one after the other because the command
        // starts after the sampling is over.
        QCOMPARE(order, (QStringList{"sampling ended", "command"}));
        QVERIFY(!rig.runner().sampling());
    }

    void samplingIsRefusedWhileACommandRuns()
    {
        Rig rig;
        std::atomic<bool> release{false};
        // Starts as true so that a refusal has to change it.
        bool started = true;
        QTimer::singleShot(0, &rig.dlg, [&] {
            // A box left open would hold startSampling(), and release would never be set.
            whenModalOf<QMessageBox>([](QMessageBox* box) { box->accept(); });
            started =
                rig.runner().startSampling([](CommandContext&, const std::atomic<bool>&) {}, [] {});
            release = true;
        });
        rig.runner().run("Send File to SD", holding(release));
        QVERIFY(!started);
        QVERIFY(!rig.runner().sampling());
    }

    void aHangUpWhileIdleClosesThePortAndSaysSoOnce()
    {
        Rig rig;
        // Text put there first shows later that the notice is added below it and does not replace
        // it.
        rig.dlg.op().setStatus("COM Port open successful.");
        // With the line still up this check changes nothing, so the state stays "(open)".
        rig.runner().checkIdleLine();
        QCOMPARE(rig.dlg.portState()->text(), QString("(open)"));
        rig.port.hangUp();
        rig.runner().checkIdleLine();
        QCOMPARE(rig.dlg.portState()->text(), QString("(not open)"));
        rig.runner().checkIdleLine();
        // The third check found the port closed already and added no second notice: two lines in
        // all.
        QCOMPARE(rig.status(), QString("COM Port open successful.\n") + kClosedAtFarEnd);
    }

    void aRefusedOrStoppedCommandLeavesNoActivityText()
    {
        Rig rig;
        rig.runner().run("Send File to SD", [](CommandContext& ctx) {
            ctx.op.setStatus("Getting file from SD...");
            // Bar and activity text are left showing on purpose, so clearing them falls to the
            // runner.
            ctx.op.showProgress(true);
            ctx.op.showActivity("Getting file from SD... 0 of 512 bytes");
            return Outcome::Refused; // ends without hiding its bar
        });
        // The status text stays, while the activity line with its byte count is gone.
        QCOMPARE(rig.status(), QString("Getting file from SD..."));
    }

    // What was under way gives way to the box's words; a verdict the command
    // wrote itself stays as it was.
    void aRefusalEndsWithItsVerdictLineNotWithWhatWasUnderWay()
    {
        // Each row gives a procedure that refuses and the whole status text expected afterwards.
        const struct {
            const char* name;
            std::function<Outcome(CommandContext&)> procedure;
            QString status;
        } cases[] = {
            {"long name",
             [](CommandContext& ctx) {
                 // LONGNAME12 has ten characters before the dot, more than the eight of an 8.3
                 // name. The refusal comes after "Getting file from SD..." was written, so the
                 // box's words follow as a second line.
                 return getFileFromSd(TransferParams{"/tmp/LONGNAME12.TXT"}, ctx).outcome;
             },
             "Getting file from SD...\nLong file names are not supported!"},
            {"own verdict",
             [](CommandContext& ctx) {
                 // The verdict is written before the box, so "Pixel out of bounds!" is not added
                 // to the status.
                 ctx.op.setStatus("Set pixel bounds error.");
                 ctx.op.message("Pixel out of bounds!");
                 return Outcome::Refused;
             },
             "Set pixel bounds error."},
        };
        for (const auto& c : cases) {
            Rig rig;
            // Counted after the Rig is built, so bytes written while setting up would not be taken
            // for the command's.
            const std::size_t before = rig.port.written().size();
            whenModalOf<QMessageBox>([](QMessageBox* box) { box->accept(); });
            QCOMPARE(rig.runner().run("Get File from SD", c.procedure), Outcome::Refused);
            QVERIFY2(rig.status() == c.status, c.name);
            QCOMPARE(rig.port.written().size(), before); // nothing was sent
        }
    }

    void escapeRightAfterABoxIsNotCancel()
    {
        Rig rig;
        // Grace is measured on the test's own clock, which stands still until advanced, so a slow
        // machine cannot change the result.
        rig.dlg.escapeGrace().setClock(rig.clock);
        rig.dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.dlg));
        whenModalOf<QMessageBox>([](QMessageBox* box) { box->reject(); });
        rig.dlg.op().message("Pixel out of bounds!");
        QTest::keyClick(&rig.dlg, Qt::Key_Escape);
        QVERIFY(rig.dlg.isVisible()); // the Esc was meant for the box
        // Exactly kGraceMs later Esc counts as Cancel again: the end of the grace is not part of
        // it.
        rig.clock.advanceTo(rig.clock.nowMs() + EscapeGrace::kGraceMs);
        QTest::keyClick(&rig.dlg, Qt::Key_Escape);
        QVERIFY(!rig.dlg.isVisible());
        QCOMPARE(rig.dlg.result(), int(QDialog::Rejected));
    }

    void escapeRightAfterAStopIsNotCancel()
    {
        Rig rig;
        rig.dlg.escapeGrace().setClock(rig.clock);
        rig.dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.dlg));
        rig.runner().run("Display Image", [&](CommandContext& ctx) {
            // The procedure runs off the GUI thread, so the key press is sent there and waited
            // for. The stop request is then in place when stopRequested() is read; on the GUI
            // thread itself this kind of call would deadlock.
            QMetaObject::invokeMethod(
                &rig.dlg, [&] { QTest::keyClick(&rig.dlg, Qt::Key_Escape); },
                Qt::BlockingQueuedConnection);
            return ctx.op.stopRequested() ? Outcome::Stopped : Outcome::Done;
        });
        QTest::keyClick(&rig.dlg, Qt::Key_Escape); // pressed again: the first seemed slow
        // The clock has not moved since the command ended, so the second Esc falls within the
        // grace and does not close the window.
        QVERIFY(rig.dlg.isVisible());
    }

    void enterInTheStatusWindowPressesNothing()
    {
        Rig rig;
        rig.dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.dlg));
        rig.dlg.statusWindow()->setFocus();
        // In a QDialog an unhandled Return presses the default button, which would end the window
        // if that were Quit.
        QTest::keyClick(rig.dlg.statusWindow(), Qt::Key_Return);
        QVERIFY(rig.dlg.isVisible());
        QVERIFY(rig.dlg.link().isOpen());
    }
};

} // namespace tavrel::test

// Makes the main() of this test program. The moc file is included below because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_MAIN(tavrel::test::LineRunnerTest)
#include "line_runner_test.moc"
