// The Traffic window and the Stop of a running command, offscreen.
#include "FakePort.h"
#include "ScratchFolder.h"
#include "WindowOnFakePort.h"
#include "traffic/TrafficView.h"
#include "traffic/TrafficWindow.h"
#include "window/CTavrel_InterfaceDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <functional>
#include <thread>

namespace tavrel::test {

namespace {

struct Rig : WindowOnFakePort {
    Rig()
    {
        dlg.link().setTexts("fake", "115200");
        dlg.link().openAndReport(dlg.op());
    }
    void clearScreen()
    {
        port.feed({6}, 5);
        dlg.onClearScreen();
    }
};

// A click as the window system would queue it.
void postClick(QWidget* on)
{
    const QPointF at(on->width() / 2.0, on->height() / 2.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(on,
                                    new QMouseEvent(type, at, on->mapToGlobal(at), Qt::LeftButton,
                                                    Qt::LeftButton, Qt::NoModifier));
}

void pressEscape(QWidget* to)
{
    QCoreApplication::postEvent(to,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

// Acts once the Stop button shows (the command has begun), on the window's thread.
void whenStopShows(QPushButton* stop, std::function<void()> action)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, stop, action] {
        if (!stop->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

// A long command as the commands run: progress shown, asking between steps
// whether to stop, for at most a few seconds.
Outcome runUntilStopped(CTavrel_InterfaceDlg& dlg, bool& askedBefore)
{
    Outcome outcome = Outcome::Done;
    dlg.runCommand([&](CommandContext& ctx) {
        askedBefore = ctx.op.stopRequested();
        ctx.op.showProgress(true);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!ctx.op.stopRequested() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        outcome = ctx.op.stopRequested() ? Outcome::Stopped : Outcome::Done;
        ctx.op.showProgress(false);
        return outcome;
    });
    return outcome;
}

} // namespace

class TrafficStopTest : public QObject {
    Q_OBJECT
private slots:
    void ctrlTShowsEveryChunkOfTheCommand()
    {
        Rig rig;
        rig.dlg.show();
        rig.dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&rig.dlg));
        rig.clearScreen();
        QVERIFY(!rig.dlg.trafficWindow());
        QTest::keyClick(&rig.dlg, Qt::Key_T, Qt::ControlModifier);
        TrafficWindow* w = rig.dlg.trafficWindow();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QString("Traffic"));
        // The packet written, then the status byte read.
        QCOMPARE(rig.dlg.traffic().size(), std::size_t{2});
        QCOMPARE(rig.dlg.traffic().line(0).direction, Direction::Tx);
        QCOMPARE(rig.dlg.traffic().line(1).direction, Direction::Rx);
        QVERIFY(rig.dlg.traffic().traceText().find(" TX 7E 47 45 ") != std::string::npos);
        QVERIFY(w->droppedNote()->isHidden());

        ScratchFolder folder("traffic-");
        const QString path = QString::fromStdString((folder.path() / "run.trace").string());
        QVERIFY(w->saveTo(path));
        QCOMPARE(folder.read("run.trace"), rig.dlg.traffic().traceText());

        w->findChild<QPushButton*>("clear")->click();
        QCOMPARE(rig.dlg.traffic().size(), std::size_t{0});
    }

    void followsTheNewestLineUnlessScrolledBack()
    {
        TrafficLog log(64 * 16);
        TrafficWindow w(log);
        w.resize(600, 200);
        w.show();
        auto chunk = [&log](int i) {
            log.record({i, i % 2 ? Direction::Rx : Direction::Tx, Bytes(16, 0x41)});
        };
        for (int i = 0; i < 40; ++i)
            chunk(i);
        w.refresh();
        QScrollBar* bar = w.view()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        for (int i = 0; i < 5; ++i)
            chunk(i);
        w.refresh();
        QCOMPARE(bar->value(), bar->maximum()); // still following

        bar->setValue(3); // scrolled back: the lines in sight stay where they are
        for (int i = 0; i < 5; ++i)
            chunk(i);
        w.refresh();
        QVERIFY(bar->value() < bar->maximum());
        QCOMPARE(bar->value(), 3);

        for (int i = 0; i < 30; ++i) // the log overflows: older lines go
            chunk(i);
        w.refresh();
        QCOMPARE(log.size(), std::size_t{64});
        QVERIFY(w.droppedNote()->isVisible());
        QVERIFY(w.droppedNote()->text().contains("Older traffic dropped: 256 bytes"));
        QCOMPARE(bar->value(), 0);
    }

    // The command runs off the window's thread; the window keeps taking
    // events, and of the input addressed to it only Stop and Esc count.
    void escapeOrStopEndsTheRunningCommandOnly()
    {
        Rig rig;
        rig.dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.dlg));
        QPushButton other(QStringLiteral("other"), &rig.dlg);
        other.show();
        int clicks = 0;
        connect(&other, &QPushButton::clicked, [&] { ++clicks; });
        QPushButton* stop = rig.dlg.op().stopButton();

        struct Stopping {
            const char* how;
            std::function<void()> press;
        };
        const Stopping table[] = {
            {"Esc", [&] { pressEscape(&rig.dlg); }},
            {"Stop, clicked", [&] { QTest::mouseClick(stop, Qt::LeftButton); }},
        };
        for (const Stopping& row : table) {
            bool stopShown = false;
            bool askedBefore = true;
            whenStopShows(stop, [&] {
                stopShown = true;
                // A click on another button is swallowed while the command runs.
                postClick(&other);
                row.press();
            });
            const Outcome outcome = runUntilStopped(rig.dlg, askedBefore);
            QVERIFY2(stopShown, row.how);
            QVERIFY2(!askedBefore, row.how); // an earlier stop no longer counts
            QVERIFY2(outcome == Outcome::Stopped, row.how);
            QCOMPARE(clicks, 0);
            QVERIFY2(!stop->isVisible(), row.how);
            QCoreApplication::processEvents();
            QVERIFY2(rig.dlg.isVisible(), row.how); // it stopped the command, not the window
        }
        postClick(&other); // between commands the same click goes through
        QCoreApplication::processEvents();
        QCOMPARE(clicks, 1);
    }
};

} // namespace tavrel::test

QTEST_MAIN(tavrel::test::TrafficStopTest)
#include "traffic_stop_test.moc"
