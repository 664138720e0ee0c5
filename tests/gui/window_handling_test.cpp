// How the window and its dialogs answer the keyboard and the mouse: where the
// focus starts, the keys of every kind of multi-line box, the status window
// kept on its last line, the window growing, the viewer's scroll bars, the
// port state beside the port text, and buttons without icons.
#include "Controls.h"
#include "FakePort.h"
#include "ModalHelper.h"
#include "dialogs/CComPortSettingsDialog.h"
#include "dialogs/CFileDirectoryDialog.h"
#include "dialogs/DialogUnits.h"
#include "display/CPrintTextDialog.h"
#include "sd/CWriteSdDialog.h"
#include "window/CTavrel_InterfaceDlg.h"
#include "window/ElidedLabel.h"
#include "window/MainWindowIds.h"
#include "window/PlainButtonStyle.h"

#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>
#include <functional>
#include <memory>

namespace tavrel::test {

namespace {

struct Rig {
    VirtualClock clock;
    FakePort port{clock};
    CTavrel_InterfaceDlg dlg{[this](const std::string& text, const std::string&,
                                    OpenError& error) -> std::unique_ptr<Port> {
        if (text != "fake") {
            error = {OpenStep::Create, "No such device: " + text};
            return nullptr;
        }
        return std::make_unique<ForwardingPort>(port);
    }};
};

void showActive(QWidget* w)
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Whether the start of the status window's last line is in its visible area.
bool lastLineInView(QPlainTextEdit* edit)
{
    const QRect line = edit->cursorRect(QTextCursor(edit->document()->lastBlock()));
    return edit->viewport()->rect().contains(line);
}

void answerPortDialog(const QString& port)
{
    whenModal([port](QWidget* w) {
        control<QComboBox>(w, CComPortSettingsDialog::kIdPort)->setEditText(port);
        control<QPushButton>(w, BoundDialog::kIdOk)->click();
    });
}

// Each kind of multi-line box, in the window that holds it.
struct BoxCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
    int boxId;
};

std::vector<BoxCase> boxCases()
{
    return {
        {"Print Text", [] { return std::make_unique<CPrintTextDialog>(); },
         CPrintTextDialog::kIdText},
        {"Write to File", [] { return std::make_unique<CWriteSdDialog>(); },
         CWriteSdDialog::kIdData},
        {"text viewer", [] { return std::make_unique<CFileDirectoryDialog>(); },
         CFileDirectoryDialog::kIdInfo},
        {"status window", [] { return std::make_unique<CTavrel_InterfaceDlg>(); }, kIdStatusWindow},
    };
}

// A style like those of platforms that put icons on OK and Cancel.
class IconButtonsStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

} // namespace

class WindowHandlingTest : public QObject {
    Q_OBJECT
private slots:
    void focusStartsOnOpenPortSoAFirstKeyDoesNotQuit()
    {
        Rig rig;
        showActive(&rig.dlg);
        QCOMPARE(QApplication::focusWidget(), rig.dlg.button(kIdOpenPort));
        bool asked = false;
        whenModal([&](QWidget* w) {
            asked = true;
            qobject_cast<QDialog*>(w)->reject();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(asked); // Space pressed Open Port
        QVERIFY(rig.dlg.isVisible());
    }

    void keysInEveryKindOfMultiLineBox_data()
    {
        QTest::addColumn<int>("which");
        int i = 0;
        for (const BoxCase& c : boxCases())
            QTest::newRow(c.name) << i++;
    }
    void keysInEveryKindOfMultiLineBox()
    {
        QFETCH(int, which);
        const BoxCase c = boxCases()[size_t(which)];
        std::unique_ptr<QDialog> d = c.make();
        showActive(d.get());
        auto* box = control<QPlainTextEdit>(d.get(), c.boxId);
        QVERIFY(box);

        // Ctrl+Enter starts a line, Ctrl+Tab puts in a tab; neither closes.
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, "ab");
        QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(box, "c");
        QTest::keyClick(box, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClicks(box, "d");
        QCOMPARE(box->toPlainText(), QString("ab\nc\n\td"));
        QVERIFY(d->isVisible());

        // Tab and Shift+Tab leave the box and type nothing.
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != box);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != box);
        QCOMPARE(box->toPlainText(), QString("ab\nc\n\td"));

        // Enter presses the default button: OK in a dialog. The status
        // window is read, not filled in: there it presses nothing, not Quit.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        if (c.boxId == kIdStatusWindow) {
            QVERIFY(d->isVisible());
            QCOMPARE(box->toPlainText(), QString("ab\nc\n\td"));
            return;
        }
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(box->toPlainText(), QString("ab\nc\n\td"));
    }

    void aLineBreakTypedReachesTheTextAsCarriageReturnAndLineFeed()
    {
        CPrintTextDialog print;
        CWriteSdDialog write;
        const QList<QPair<QDialog*, const QString*>> cases = {{&print, &print.m_strText},
                                                              {&write, &write.m_strData}};
        for (const auto& [d, member] : cases) {
            showActive(d);
            auto* box = control<QPlainTextEdit>(d, d == &print ? CPrintTextDialog::kIdText
                                                               : CWriteSdDialog::kIdData);
            box->setFocus();
            box->clear();
            QTest::keyClicks(box, "A");
            QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
            QTest::keyClicks(box, "B");
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(d->result(), int(QDialog::Accepted));
            QCOMPARE(*member, QString("A\r\nB"));
        }
    }

    void statusWindowShowsItsLastLineAfterEveryCommand()
    {
        Rig rig;
        showActive(&rig.dlg);
        QPlainTextEdit* status = rig.dlg.statusWindow();
        // Write to File with 255 characters: a log of 18 lines, then the verdict.
        whenModal([](QWidget* w) {
            control<QPlainTextEdit>(w, CWriteSdDialog::kIdData)->setPlainText(QString(255, 'x'));
            control<QPushButton>(w, BoundDialog::kIdOk)->click();
        });
        rig.dlg.button(kIdWriteToFile)->click();
        QVERIFY(status->blockCount() > 10);
        QCOMPARE(status->document()->lastBlock().text(), QString("> No response!"));
        QVERIFY(lastLineInView(status));

        // A log line wider than the box: no bar comes up to hide the verdict,
        // and the verdict shows from its start.
        const std::string wide = "Draw Polyline: " + std::string(400, '9');
        rig.dlg.op().setStatus(wide + "\r\n> Command Acknowledged");
        QVERIFY(!status->horizontalScrollBar()->isVisible());
        QCOMPARE(status->horizontalScrollBar()->value(), 0);
        QVERIFY(lastLineInView(status));

        // A short status after a long one is in view too.
        rig.dlg.op().setStatus("Serial Port Closed.");
        QVERIFY(lastLineInView(status));
    }

    void windowGrowsAndTheStatusWindowTakesTheRoom()
    {
        Rig rig;
        rig.dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.dlg));
        const DialogUnits du(&rig.dlg);
        const QSize designed = du.size(484, 332);
        QCOMPARE(rig.dlg.size(), designed);
        QCOMPARE(rig.dlg.minimumSize(), designed);
        QVERIFY(rig.dlg.maximumSize().width() > designed.width() * 2);
        QVERIFY(rig.dlg.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

        QList<QRect> fixed;
        const QList<QWidget*> stay = {
            rig.dlg.button(kIdOpenPort),  rig.dlg.button(kIdPrintTextString),
            rig.dlg.button(kIdEraseFile), rig.dlg.button(kIdGetPinStatus),
            rig.dlg.progressBar(),        rig.dlg.portDisplay(),
            rig.dlg.portState()};
        for (QWidget* w : stay)
            fixed << w->geometry();
        QList<QRect> groups;
        for (QGroupBox* g : rig.dlg.findChildren<QGroupBox*>())
            groups << g->geometry();
        const QRect status = rig.dlg.statusWindow()->geometry();
        const QRect quit = rig.dlg.button(kIdQuit)->geometry();

        rig.dlg.resize(designed + QSize(300, 200));
        QTRY_COMPARE(rig.dlg.size(), designed + QSize(300, 200));
        QCOMPARE(rig.dlg.statusWindow()->geometry(), status.adjusted(0, 0, 300, 200));
        QCOMPARE(rig.dlg.button(kIdQuit)->geometry(), quit.translated(300, 0));
        for (int i = 0; i < stay.size(); ++i)
            QCOMPARE(stay[i]->geometry(), fixed[i]);
        int i = 0;
        for (QGroupBox* g : rig.dlg.findChildren<QGroupBox*>())
            QCOMPARE(g->geometry(), groups[i++]);
        // Quit stays clear of the status window.
        QVERIFY(
            !rig.dlg.button(kIdQuit)->geometry().intersects(rig.dlg.statusWindow()->geometry()));

        rig.dlg.resize(designed);
        QTRY_COMPARE(rig.dlg.statusWindow()->geometry(), status);
    }

    void viewerScrollsALongListingInAFixedPitchFont_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("40 files") << 40 << true;
        QTest::newRow("3 files") << 3 << false;
    }
    void viewerScrollsALongListingInAFixedPitchFont()
    {
        QFETCH(int, lines);
        QFETCH(bool, scrolls);
        QStringList listing;
        for (int i = 1; i <= lines; ++i)
            listing << QString("FILE%1.TXT     %2").arg(i).arg(i * 1000);
        CFileDirectoryDialog viewer;
        viewer.m_strInfo = listing.join("\r\n");
        whenModal([&](QWidget* w) {
            // Closed however the checks end, so a failing one fails at once.
            const std::unique_ptr<QWidget, void (*)(QWidget*)> closer(
                w, [](QWidget* d) { qobject_cast<QDialog*>(d)->accept(); });
            auto* edit = control<QPlainTextEdit>(w, CFileDirectoryDialog::kIdInfo);
            QTRY_COMPARE(edit->verticalScrollBar()->isVisible(), scrolls);
            // Fixed pitch as the eye sees it: every character as wide as the
            // next (a font's own flag is not set by every monospaced font).
            const QFontMetrics metrics(edit->font());
            for (const char* glyph : {"i", "W", "0", ".", " ", "m"})
                QCOMPARE(metrics.horizontalAdvance(glyph), metrics.horizontalAdvance("M"));
            // Scrolled to its end, the last file is in view.
            edit->moveCursor(QTextCursor::End);
            edit->ensureCursorVisible();
            QVERIFY(edit->viewport()->rect().contains(edit->cursorRect()));
            QCOMPARE(edit->document()->lastBlock().text(), listing.last());
        });
        viewer.exec();
    }

    void portStateShownBeforeAndAfterOpenPort()
    {
        Rig rig;
        rig.dlg.show();
        QLabel* state = rig.dlg.portState();
        ElidedLabel* port = rig.dlg.portDisplay();
        QCOMPARE(state->text(), QString("(not open)"));
        QCOMPARE(port->foregroundRole(), QPalette::PlaceholderText);

        answerPortDialog("/dev/tavrel-none"); // fails: still not open
        rig.dlg.onOpenPort();
        QCOMPARE(state->text(), QString("(not open)"));

        answerPortDialog("fake");
        rig.dlg.onOpenPort();
        QVERIFY(rig.dlg.link().isOpen());
        QCOMPARE(state->text(), QString("(open)"));
        QCOMPARE(port->foregroundRole(), QPalette::WindowText);
        // The texts the commands show stay as they were.
        QCOMPARE(rig.dlg.statusWindow()->toPlainText(), QString("COM Port open successful."));
        QCOMPARE(port->text(), QString("fake, 115200"));

        rig.dlg.button(kIdClosePort)->click();
        QCOMPARE(state->text(), QString("(not open)"));
        QCOMPARE(port->foregroundRole(), QPalette::PlaceholderText);
    }

    // The module goes away during a command: the command is logged as usual,
    // one line says the line closed, the port shows "(not open)", and the
    // next command runs as with no port open.
    void aLineClosedAtTheFarEndIsSaidOnceAndThePortCloses()
    {
        Rig rig;
        rig.dlg.show();
        answerPortDialog("fake");
        rig.dlg.onOpenPort();
        rig.port.respond([](FakePort& port, const Bytes&) { port.hangUp(); });
        rig.dlg.onClearScreen();
        QCOMPARE(rig.dlg.statusWindow()->toPlainText(),
                 QString("Erase Screen: 126,71,69 : 3 bytes written\n> No response!\n") +
                     kClosedAtFarEnd);
        QCOMPARE(rig.dlg.portState()->text(), QString("(not open)"));
        QVERIFY(!rig.dlg.link().isOpen());

        rig.dlg.onClearScreen();
        QCOMPARE(rig.dlg.statusWindow()->toPlainText(),
                 QString("Erase Screen: 126,71,69 : 0 bytes written\n> No response!"));
        QCOMPARE(rig.port.writes().size(), std::size_t{1});
    }

    void longPortNamesAreElidedInTheMiddleWithTheWholeNameAsTooltip_data()
    {
        QTest::addColumn<QString>("portText");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short") << "COM5" << false;
        QTest::newRow("network port") << "socket://127.0.0.1:47391" << true;
        QTest::newRow("device path") << "/dev/serial/by-id/usb-module-if00-port0" << true;
    }
    void longPortNamesAreElidedInTheMiddleWithTheWholeNameAsTooltip()
    {
        QFETCH(QString, portText);
        QFETCH(bool, elided);
        Rig rig;
        rig.dlg.presetPort(portText, "115200");
        rig.dlg.show();
        ElidedLabel* port = rig.dlg.portDisplay();
        const QString whole = portText + ", 115200";
        QCOMPARE(port->text(), whole);
        QCOMPARE(port->toolTip(), whole);
        const QString shown = port->shownText();
        QVERIFY(port->fontMetrics().horizontalAdvance(shown) <= port->contentsRect().width());
        QCOMPARE(shown != whole, elided);
        if (elided) {
            // Both ends stay: the start of the name and the rate.
            QVERIFY2(shown.startsWith(portText.left(3)), qPrintable(shown));
            QVERIFY2(shown.endsWith("115200"), qPrintable(shown));
            QVERIFY(shown.contains(QChar(0x2026)));
        }
    }

    void messageBoxButtonsShowTextOnly()
    {
        const auto buttonIcons = [] {
            QMessageBox box(QMessageBox::NoIcon, "Tavrel_Interface", "Port is already open.",
                            QMessageBox::Ok | QMessageBox::Cancel);
            box.show();
            int icons = 0;
            for (auto which : {QMessageBox::Ok, QMessageBox::Cancel})
                icons += box.button(which)->icon().isNull() ? 0 : 1;
            return icons;
        };
        // A platform whose style puts icons on these buttons...
        QApplication::setStyle(new IconButtonsStyle);
        QCOMPARE(buttonIcons(), 2);
        // ...loses them under the console's style, over that same style.
        QApplication::setStyle(new PlainButtonStyle(new IconButtonsStyle));
        QCOMPARE(buttonIcons(), 0);
        // The console puts its style over whatever style the application has.
        QApplication::setStyle(QStringLiteral("Fusion"));
        PlainButtonStyle::install();
        auto* style = qobject_cast<PlainButtonStyle*>(QApplication::style());
        QVERIFY(style);
        QCOMPARE(style->baseStyle()->name(), QStringLiteral("fusion"));
        QCOMPARE(buttonIcons(), 0);
    }
};

} // namespace tavrel::test

QTEST_MAIN(tavrel::test::WindowHandlingTest)
#include "window_handling_test.moc"
