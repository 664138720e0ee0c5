// The main window and the port dialog, offscreen.
#include "Controls.h"
#include "FakePort.h"
#include "ModalHelper.h"
#include "Version.h"
#include "dialogs/CAboutDlg.h"
#include "dialogs/CComPortSettingsDialog.h"
#include "link/SerialLink.h"
#include "sidewindows/MonitorWindow.h"
#include "window/AboutEntry.h"
#include "window/CTavrel_InterfaceDlg.h"
#include "window/EscapeGrace.h"
#include "window/MainWindowIds.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QtTest>

namespace tavrel::test {

namespace {

// The main window with an opener that knows one port name, "fake". Member order matters: the port
// is built on the clock and the window's opener uses the port, so the window is declared last and
// destroyed first.
struct Rig {
    VirtualClock clock;
    FakePort port{clock};
    int opens = 0;
    int closes = 0;
    CTavrel_InterfaceDlg dlg{[this](const std::string& text, const std::string&,
                                    OpenError& error) -> std::unique_ptr<Port> {
        // Any other name fails at the Create step with a reason, as a missing device would. The
        // null result goes with the filled-in error, and opens is not counted.
        if (text != "fake") {
            error = {OpenStep::Create, "No such device: " + text};
            return nullptr;
        }
        ++opens;
        // The window owns this wrapper, while the port behind it belongs to the Rig. A test can
        // therefore feed and read rig.port whatever the window does with its own.
        return std::make_unique<ForwardingPort>(port);
    }};
    QString status() const { return dlg.statusWindow()->toPlainText(); }
};

// Answers the port dialog: picks or types a port, then OK or Cancel.
void answerPortDialog(const QString& port, bool ok)
{
    // Call this before the dialog is opened, since opening blocks. Port and ok are captured by
    // value because the function has returned by the time the dialog shows.
    whenModal([port, ok](QWidget* w) {
        auto* d = qobject_cast<CComPortSettingsDialog*>(w);
        QVERIFY(d);
        // Sets the text of the edit field, so a name that is not in the list works as well.
        d->m_comboPort->setEditText(port);
        control<QPushButton>(d, ok ? BoundDialog::kIdOk : BoundDialog::kIdCancel)->click();
    });
}

// "emulator, 115200" on Linux, "COM5, 115200" on Windows.
QString startPortDisplay()
{
    // The display joins port and baud rate with a comma and a space.
    return QString::fromLatin1(SerialLink::kDefaultPort) + ", 115200";
}

} // namespace

// Each test builds its own window, so none depends on what another left behind.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startState()
    {
        Rig rig;
        QCOMPARE(rig.dlg.windowTitle(),
                 QString("Corvane System Module Serial Control Test Interface"));
        // The default port and rate show before anything has been opened.
        QCOMPARE(rig.dlg.portDisplay()->text(), startPortDisplay());
        QCOMPARE(rig.dlg.foregroundColor(), ColorRef(0xFFFFFF));
        QCOMPARE(rig.dlg.backgroundColor(), ColorRef(0x000000));
        // isHidden() and not isVisible(): the window itself was never shown, so isVisible() would
        // be false for a bar that was not hidden too.
        QVERIFY(rig.dlg.progressBar()->isHidden());
        QVERIFY(rig.status().isEmpty());
        // The coordinate slots count from 1, not 0.
        for (int slot = 1; slot <= 7; ++slot)
            QCOMPARE(rig.dlg.coords().x(slot), QString("0"));
        // Every command button is there, found by its id.
        for (int id : {kIdOpenPort,
                       kIdClosePort,
                       kIdClearScreen,
                       kIdSetBackgroundColor,
                       kIdSetForegroundColor,
                       kIdReadPixelColor,
                       kIdGetDeviceInfo,
                       kIdSetPixel,
                       kIdDrawLine,
                       kIdDrawRectangle,
                       kIdDisplayImage,
                       kIdDrawTriangle,
                       kIdDrawCircle,
                       kIdDrawPolyline,
                       kIdPrintCharacter,
                       kIdPrintTextString,
                       kIdViewDirectory,
                       kIdSendFileToSd,
                       kIdGetFileFromSd,
                       kIdRunProgram,
                       kIdShowBitmap,
                       kIdPrintScreen,
                       kIdOpenFileToWrite,
                       kIdWriteToFile,
                       kIdOpenFileToRead,
                       kIdReadFromFile,
                       kIdCloseFile,
                       kIdEraseFile,
                       kIdPlayTone,
                       kIdReadAdc,
                       kIdSetDac,
                       kIdSetPinStatus,
                       kIdGetPinStatus,
                       kIdQuit})
            QVERIFY2(rig.dlg.button(id), qPrintable(QString::number(id)));
        QCOMPARE(rig.dlg.button(kIdSendFileToSd)->text(), QString("Send File to SD"));
        // Being the default, Quit is what Enter presses when the focused control does not take the
        // key.
        QVERIFY(rig.dlg.button(kIdQuit)->isDefault());
        // A picture of the window for a person to look at, when asked for.
        if (const QByteArray dir = qgetenv("TAVREL_SCREENSHOT_DIR"); !dir.isEmpty())
            rig.dlg.grab().save(QString::fromLocal8Bit(dir) + "/mainwindow.png");
    }

    // The search begins at the second item, wraps round to the first at the end, and takes the
    // first item that begins with the text, whatever its letter case.
    void portListSelectionRule_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        const QStringList rates = CComPortSettingsDialog::baudItems();
        const QStringList coms = {"COM1", "COM2", "COM10", "emulator"};
        // Item 0 is looked at last but still found, since no other rate begins with 115200.
        QTest::newRow("first item found last") << rates << "115200" << 0;
        QTest::newRow("exact") << rates << "9600" << 4;
        // Item 0, 115200, begins with 1 too, but the search meets item 3 before it wraps round.
        QTest::newRow("prefix, from the second item on") << rates << "1" << 3;
        QTest::newRow("letter case ignored") << coms << "EMUL" << 3;
        // From COM2 on, COM10 at index 2 begins with "com1" and is met before COM1 at index 0.
        QTest::newRow("COM1 before COM10 by the wrap") << coms << "com1" << 2;
        // -1 means that no item begins with the text, after a full round.
        QTest::newRow("no match") << coms << "socket://h:1" << -1;
    }
    void portListSelectionRule()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, text);
        QFETCH(int, index);
        QCOMPARE(CComPortSettingsDialog::findPrefixItem(items, text), index);
    }

    // A name the system does not list is put in front of the list and shown. The comparison is of
    // the whole name and heeds letter case, unlike the prefix search above.
    void portDialogKeepsAPortNameTheSystemDoesNotList_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("shown");
        // Has to match the list given to the dialog in the test function below.
        const QStringList system = {"/dev/ttyS0", "/dev/pts/30", "emulator"};
        QTest::newRow("socket name")
            << "socket://127.0.0.1:9" << (QStringList{"socket://127.0.0.1:9"} + system)
            << "socket://127.0.0.1:9";
        // Not taken for the longer name it begins.
        QTest::newRow("device path")
            << "/dev/pts/3" << (QStringList{"/dev/pts/3"} + system) << "/dev/pts/3";
        // No second entry is added for a name already in the list.
        QTest::newRow("listed already") << "emulator" << system << "emulator";
        // Differs from /dev/ttyS0 in letter case alone, yet gets its own entry, because device
        // paths on Linux are case-sensitive.
        QTest::newRow("letter case kept")
            << "/dev/TTYS0" << (QStringList{"/dev/TTYS0"} + system) << "/dev/TTYS0";
        // An empty name adds no blank entry, and the field stays empty.
        QTest::newRow("no name") << "" << system << "";
    }
    void portDialogKeepsAPortNameTheSystemDoesNotList()
    {
        QFETCH(QString, current);
        QFETCH(QStringList, listed);
        QFETCH(QString, shown);
        // The port list is passed in, so the result does not depend on the machine's own ports.
        CComPortSettingsDialog d(nullptr, {"/dev/ttyS0", "/dev/pts/30", "emulator"});
        QCOMPARE(d.windowTitle(), QString("Open Com Port"));
        // Port and rate go in through these members before exec() and are read back from them
        // after OK.
        d.m_strPort = current;
        d.m_strBaud = "9600";
        QStringList seen;
        QString field;
        // Capturing by reference is fine here: the function runs inside exec() below, while these
        // locals still exist.
        whenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<CComPortSettingsDialog*>(w);
            for (int i = 0; i < dlg->m_comboPort->count(); ++i)
                seen << dlg->m_comboPort->itemText(i);
            field = dlg->m_comboPort->currentText();
            QCOMPARE(dlg->m_comboBaud->currentText(), QString("9600"));
            control<QPushButton>(dlg, BoundDialog::kIdOk)->click();
        });
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        // Compares the order too, so the added name has to come first.
        QCOMPARE(seen, listed);
        QCOMPARE(field, shown);
        QCOMPARE(d.m_strPort, shown); // OK keeps the port text
        QCOMPARE(d.m_strBaud, QString("9600"));
    }

    void aPortThatWorkedOpensAgainAfterOpenPortAndOk()
    {
        Rig rig;
        rig.dlg.link().setTexts("fake", "115200"); // as --port fake would set it
        // OK without touching the field: whatever it shows is kept.
        whenModal([](QWidget* w) {
            auto* d = qobject_cast<CComPortSettingsDialog*>(w);
            QVERIFY(d);
            control<QPushButton>(d, BoundDialog::kIdOk)->click();
        });
        rig.dlg.onOpenPort();
        QCOMPARE(rig.status(), QString("COM Port open successful."));
        // The opener accepts nothing but "fake", so one open proves that the dialog kept the name
        // and did not swap it for a listed port.
        QCOMPARE(rig.opens, 1);
    }

    void cancelChangesNothing()
    {
        Rig rig;
        // The field is changed before Cancel, so the checks below show that the new text was
        // thrown away.
        answerPortDialog("fake", false);
        rig.dlg.onOpenPort();
        QCOMPARE(rig.dlg.portDisplay()->text(), startPortDisplay());
        QVERIFY(rig.status().isEmpty());
        QCOMPARE(rig.opens, 0);
    }

    void aFailedOpenShowsTheNewChoiceAndTheReason()
    {
        Rig rig;
        answerPortDialog("/dev/tavrel-none", true);
        rig.dlg.onOpenPort();
        // The choice is taken over even though the open failed, so the display names the port that
        // was tried.
        QCOMPARE(rig.dlg.portDisplay()->text(), QString("/dev/tavrel-none, 115200"));
        // The first line names the step that failed, the second is the reason given by the opener.
        QCOMPARE(rig.status(),
                 QString("Error Creating Com Port Interface.\nNo such device: /dev/tavrel-none"));
        QVERIFY(!rig.dlg.link().isOpen());
        // The dialog is offered again.
        answerPortDialog("fake", true);
        rig.dlg.onOpenPort();
        // The new result replaces both lines of the failure.
        QCOMPARE(rig.status(), QString("COM Port open successful."));
    }

    void openTwiceThenCloseTwice()
    {
        Rig rig;
        answerPortDialog("fake", true);
        rig.dlg.onOpenPort();
        QVERIFY(rig.dlg.link().isOpen());
        auto seen = std::make_shared<QString>();
        // Set before the click, because the "already open" box holds click() until it is accepted.
        whenModal([seen](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            *seen = box->text();
            box->accept();
        });
        rig.dlg.button(kIdOpenPort)->click();
        QCOMPARE(*seen, QString("Port is already open."));
        // Still one: the second request did not reach the opener.
        QCOMPARE(rig.opens, 1);

        rig.dlg.button(kIdClosePort)->click();
        QCOMPARE(rig.status(), QString("Serial Port Closed."));
        // A marker: even an empty or repeated message from the second close would overwrite it.
        rig.dlg.statusWindow()->setPlainText("typed");
        rig.dlg.button(kIdClosePort)->click();
        QCOMPARE(rig.status(), QString("typed")); // the second close shows nothing
    }

    void clearScreenShowsTheLogAndTheVerdict()
    {
        Rig rig;
        // Without a port the command still logs its three bytes, but with 0 written, and ends as
        // having no response.
        rig.dlg.button(kIdClearScreen)->click(); // no port open: nothing waits
        QCOMPARE(rig.status(),
                 QString("Erase Screen: 126,71,69 : 0 bytes written\n> No response!"));
        answerPortDialog("fake", true);
        rig.dlg.onOpenPort();
        // Queued before the click so that the reply is there when the command waits for it. A
        // reply of 6 gives the verdict "Command Acknowledged".
        rig.port.feed({6}, 5);
        rig.dlg.button(kIdClearScreen)->click();
        QCOMPARE(rig.status(),
                 QString("Erase Screen: 126,71,69 : 3 bytes written\n> Command Acknowledged"));
        // The closed-port attempt left nothing behind: the port holds the bytes of the second
        // click alone.
        QCOMPARE(rig.port.written(), (Bytes{126, 71, 69}));
    }

    void enterInTheStatusWindowLeavesTheWindowOpen()
    {
        Rig rig;
        answerPortDialog("fake", true);
        rig.dlg.onOpenPort();
        rig.dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.dlg));
        rig.dlg.statusWindow()->setFocus();
        QTest::keyClick(rig.dlg.statusWindow(), Qt::Key_Return);
        // A QDialog's result is Rejected from the start, so this rules out Accepted, and the
        // visibility check below shows that the window was not ended.
        QCOMPARE(rig.dlg.result(), int(QDialog::Rejected)); // not ended
        QVERIFY(rig.dlg.isVisible());
        QVERIFY(rig.dlg.link().holdsPort());
    }

    void escapeEndsWithoutClosePort()
    {
        Rig rig;
        // Set before the port dialog is answered, so that the grace starting when it closes is
        // timed on the same clock that is advanced below.
        rig.dlg.escapeGrace().setClock(rig.clock);
        answerPortDialog("fake", true);
        rig.dlg.onOpenPort();
        rig.dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.dlg));
        // An Esc right after the port dialog closed would be meant for it.
        rig.clock.advanceTo(rig.clock.nowMs() + EscapeGrace::kGraceMs);
        QTest::keyClick(&rig.dlg, Qt::Key_Escape);
        QCOMPARE(rig.dlg.result(), int(QDialog::Rejected));
        // Esc ends the window and leaves the link as it was.
        QVERIFY(rig.dlg.link().isOpen()); // Close Port did not run
    }

    // The context menu lists Show Traffic and the side windows in this order,
    // each with its key, and the key works anywhere in the window.
    void contextMenuEntriesAndTheirKeys()
    {
        Rig rig;
        auto* menu = rig.dlg.findChild<QMenu*>();
        QVERIFY(menu);
        QStringList entries;
        for (QAction* a : menu->actions()) {
            if (a->text() != kAboutMenuText) // where the platform's system menu takes none
                entries << a->text() + " " + a->shortcut().toString();
        }
        QCOMPARE(entries, QStringList({"Show &Traffic Ctrl+T", "&Card... Ctrl+D",
                                       "Capture &Screen... Ctrl+Shift+S", "&Monitor... Ctrl+M"}));
        QStringList keys;
        // The keys are QShortcut objects of the window, apart from those shown on the menu
        // entries, so both lists are checked.
        for (QShortcut* k : rig.dlg.findChildren<QShortcut*>())
            keys << k->key().toString();
        // Sorted because findChildren() follows the order of creation, which does not matter here.
        keys.sort();
        QCOMPARE(keys, QStringList({"Ctrl+D", "Ctrl+M", "Ctrl+Shift+S", "Ctrl+T"}));

        rig.dlg.show();
        rig.dlg.activateWindow();
        // A shortcut fires in the active window, so the key is sent after activation has been
        // confirmed.
        QVERIFY(QTest::qWaitForWindowActive(&rig.dlg));
        QTest::keyClick(&rig.dlg, Qt::Key_M, Qt::ControlModifier);
        // The key press has created the Monitor as a child of the main window, so it can be looked
        // up right away.
        auto* monitor = rig.dlg.findChild<MonitorWindow*>();
        QVERIFY(monitor);
        QVERIFY(monitor->isVisible());
        monitor->close();
    }

    void aboutBox()
    {
        // Never shown: the labels exist once the dialog is constructed.
        CAboutDlg about;
        QCOMPARE(about.windowTitle(), QString("About Tavrel_Interface"));
        QStringList texts;
        for (QLabel* l : about.findChildren<QLabel*>())
            texts << l->text();
        QVERIFY(texts.contains("Tavrel_Interface Version 1.0"));
        // The build's version beside it, the one --version prints.
        QVERIFY(texts.contains(QString("Release ") + version::text()));
    }
};

} // namespace tavrel::test

// This file has a main() of its own, so it has to be built as a separate program from the line
// runner's tests.
QTEST_MAIN(tavrel::test::MainWindowTest)
#include "mainwindow_test.moc"
