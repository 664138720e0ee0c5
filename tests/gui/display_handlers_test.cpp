// The display buttons of the main window, offscreen: their dialogs and
// presets, the remembered coordinate texts, the bounds error report, and what
// each sends through a fake port.
#include "Controls.h"
#include "FakePort.h"
#include "ModalHelper.h"
#include "WindowOnFakePort.h"
#include "dialogs/CFileDirectoryDialog.h"
#include "display/CCircleDialog.h"
#include "display/CDrawPolygonDialog.h"
#include "display/CLineDialog.h"
#include "display/CPIxelDialog.h"
#include "display/CPrintTextDialog.h"
#include "display/CTextCharacterDialog.h"
#include "window/CTavrel_InterfaceDlg.h"
#include "window/MainWindowIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace tavrel::test {

namespace {

// Each test builds one of these, arms a dialog handler, clicks a button of the main window and
// then reads the bytes written, the status text and the coordinate slots. The handler has to be
// armed before the click, because the click runs the dialog and returns only once it has closed.
// Unless a test installs another responder, a write is answered with the single byte 6, which the
// window reports as "Command Acknowledged".
struct Rig : WindowOnFakePort {
    Rig()
    {
        // openAndReport takes no name or speed of its own, so the texts have to be set first.
        dlg.link().setTexts("fake", "115200");
        dlg.link().openAndReport(dlg.op());
        port.respond([](FakePort& p, const Bytes&) { p.feed({6}); });
    }
    QString status() const { return dlg.statusWindow()->toPlainText(); }
    // back() on an empty container is undefined, so no write gives empty Bytes and a comparison
    // fails normally.
    Bytes lastWrite() const { return port.writes().empty() ? Bytes{} : port.writes().back().bytes; }
};

// Reads a one-line or a many-line field by its id. An id that fits neither gives a marker such as
// "<no field 7>", which then shows up in the failed comparison instead of crashing on a null
// pointer.
QString field(QWidget* d, int id)
{
    if (auto* line = control<QLineEdit>(d, id))
        return line->text();
    if (auto* box = control<QPlainTextEdit>(d, id))
        return box->toPlainText();
    return QStringLiteral("<no field %1>").arg(id);
}

// Replaces the whole text of the field. An id that fits neither kind of field is passed over
// silently, so a wrong id shows only later, in the bytes sent or the texts remembered.
void setField(QWidget* d, int id, const QString& text)
{
    if (auto* line = control<QLineEdit>(d, id))
        line->setText(text);
    else if (auto* box = control<QPlainTextEdit>(d, id))
        box->setPlainText(text);
}

// The id must belong to a push button of this dialog, as the result is used without a null check.
// Whatever the click sets off, a nested message box included, has finished when this returns.
void press(QWidget* d, int id)
{
    control<QPushButton>(d, id)->click();
}

// Fills the next dialog's fields and presses OK.
void fillAndOk(std::vector<std::pair<int, QString>> fields)
{
    // The list is captured by value because the handler runs after fillAndOk has returned.
    whenModal([fields](QWidget* d) {
        // An empty list leaves the dialog at the values it opened with, so only OK is pressed.
        for (const auto& [id, text] : fields)
            setField(d, id, text);
        press(d, BoundDialog::kIdOk);
    });
}

// Notes the next message box's caption and text and closes it with OK.
void noteMessage(QString* caption, QString* text)
{
    // The pointers are copied but not the strings behind them, so both strings must live until the
    // box has been closed.
    whenModal([caption, text](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // On failure QVERIFY returns from this lambda only, and the test function goes on to its
        // own checks.
        QVERIFY(box);
        *caption = box->windowTitle();
        *text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
}

} // namespace

// QtTest runs each private slot as a test. Every test makes its own Rig, so writes start empty and
// the coordinate slots start at "0".
class DisplayHandlersTest : public QObject {
    Q_OBJECT
private slots:
    // Tells the text apart from its number: " 15abc" is sent as 15, while the slot keeps exactly
    // what was typed and offers it to the next dialog.
    void aPointIsRememberedAsTypedAndOffersItselfToTheNextCommand()
    {
        Rig rig;
        fillAndOk({{CPIxelDialog::kIdX, " 15abc"}, {CPIxelDialog::kIdY, "20"}});
        rig.dlg.button(kIdSetPixel)->click();
        // After the three command bytes each coordinate takes two bytes: 15 goes out as 15, 0 and
        // 20 as 20, 0.
        QCOMPARE(rig.lastWrite(), (Bytes{126, 68, 83, 15, 0, 20, 0}));
        // The status line lists the first five bytes but counts all seven.
        QCOMPARE(rig.status(),
                 QString("Set Pixel: 126,68,83,15,0 : 7 bytes written\n> Command Acknowledged"));
        QCOMPARE(rig.dlg.coords().x(1), QString(" 15abc"));

        // Draw Circle opens on slot 1 with its own presets; Esc sends nothing.
        QStringList seen;
        whenModal([&seen](QWidget* d) {
            // Everything the dialog shows goes into one list, so a single comparison after the
            // click covers it. The check boxes are turned into "0" or "1" for that.
            seen << d->windowTitle() << field(d, CCircleDialog::kIdX)
                 << field(d, CCircleDialog::kIdY) << field(d, CCircleDialog::kIdRadius);
            seen << QString::number(control<QCheckBox>(d, CCircleDialog::kIdSolid)->isChecked())
                 << QString::number(
                        control<QCheckBox>(d, CCircleDialog::kIdFillBackground)->isChecked());
            // The Cancel button exists but is hidden, which leaves Escape as the key to leave
            // with.
            QVERIFY(control<QPushButton>(d, BoundDialog::kIdCancel)->isHidden());
            QTest::keyClick(d, Qt::Key_Escape);
        });
        rig.dlg.button(kIdDrawCircle)->click();
        QCOMPARE(seen, (QStringList{"Draw Circle", " 15abc", "20", "3", "0", "0"}));
        // The one write is still the one from Set Pixel.
        QCOMPARE(rig.port.writes().size(), std::size_t(1));
    }

    // Draw Line uses slots 1 and 2. Its first point is valid here and its second is not, which
    // shows that both are checked before either is stored.
    void aRefusedPointChangesNothingAndIsReported()
    {
        Rig rig;
        // Gives slot 1 texts that differ from the ones typed below, so storing them by mistake
        // would be noticed.
        rig.dlg.coords().set(1, "7", "8");
        QString caption;
        QString text;
        QString statusWhileBoxOpen;
        whenModal([&](QWidget* d) {
            QCOMPARE(d->windowTitle(), QString("Enter Coordinates"));
            setField(d, CLineDialog::kIdX1, "1");
            // The display is 320 pixels wide, so its columns run from 0 to 319 and 320 is the
            // first one outside.
            setField(d, CLineDialog::kIdX2, "320");
            // The box opens inside the press of OK below, so its handler has to be armed before
            // that press.
            whenModal([&](QWidget* w) {
                // Read while the box is still open, to prove the order: first the box, and only
                // after it is closed the status text.
                statusWhileBoxOpen = rig.status();
                auto* box = qobject_cast<QMessageBox*>(w);
                caption = box->windowTitle();
                text = box->text();
                box->button(QMessageBox::Ok)->click();
            });
            press(d, BoundDialog::kIdOk);
        });
        rig.dlg.op().setStatus("before");
        rig.dlg.button(kIdDrawLine)->click();
        QCOMPARE(caption, QString("Set Pixel Error"));
        QCOMPARE(text, QString("Pixel out of bounds!"));
        QCOMPARE(statusWhileBoxOpen, QString("before"));
        QCOMPARE(rig.status(), QString("Set pixel bounds error."));
        QVERIFY(rig.port.writes().empty());
        // The valid "1" typed for the first point was not kept either.
        QCOMPARE(rig.dlg.coords().x(1), QString("7"));
        QCOMPARE(rig.dlg.coords().x(2), QString("0"));

        // Set Pixel still offers the slot as it was.
        QString offered;
        // Looks at the slot through a dialog as well, not just through coords().
        whenModal([&offered](QWidget* d) {
            offered = field(d, CPIxelDialog::kIdX) + "," + field(d, CPIxelDialog::kIdY);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        rig.dlg.button(kIdSetPixel)->click();
        QCOMPARE(offered, QString("7,8"));
    }

    // The dialog holds seven points whatever number of vertices is chosen. All seven are stored,
    // but only the chosen count goes into the packet.
    void polylineChecksAndRemembersAllSevenButSendsTheChosenCount()
    {
        Rig rig;
        QStringList items;
        whenModal([&items](QWidget* d) {
            auto* combo = control<QComboBox>(d, CDrawPolygonDialog::kIdVertices);
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            // The current choice is appended after the five items, hence the second "3" at the end
            // of the expected list.
            items << combo->currentText();
            setField(d, CDrawPolygonDialog::idX(1), "10");
            setField(d, CDrawPolygonDialog::idY(1), "20");
            setField(d, CDrawPolygonDialog::idX(2), "100");
            setField(d, CDrawPolygonDialog::idY(2), "20");
            setField(d, CDrawPolygonDialog::idX(3), "50");
            setField(d, CDrawPolygonDialog::idY(3), "200");
            // Point 7 lies beyond the four that are sent, so its "9" can turn up only in the
            // remembered slot.
            setField(d, CDrawPolygonDialog::idY(7), "9");
            // Index 1 is the item "4", one more than the three points filled in above.
            combo->setCurrentIndex(1);
            press(d, BoundDialog::kIdOk);
        });
        rig.dlg.button(kIdDrawPolyline)->click();
        QCOMPARE(items, (QStringList{"3", "4", "5", "6", "7", "3"}));
        // The count 4 is followed by four pairs of two-byte coordinates. The fourth pair is 0, 0
        // because its fields were left as they opened, and nothing of point 7 is there.
        QCOMPARE(rig.lastWrite(),
                 (Bytes{126, 68, 80, 4, 10, 0, 20, 0, 100, 0, 20, 0, 50, 0, 200, 0, 0, 0, 0, 0}));
        QCOMPARE(rig.dlg.coords().y(7), QString("9"));
        QVERIFY(rig.status().startsWith("Draw Polyline: 126, 68, 80, 4, 10, 0,"));
    }

    void readPixelColourPutsTheColourIntoTheForegroundPicker()
    {
        Rig rig;
        // Takes the place of the Rig's one-byte answer: the acknowledging 6, then the three colour
        // bytes.
        rig.port.respond([](FakePort& p, const Bytes&) { p.feed({6, 255, 0, 0}); });
        fillAndOk({{CPIxelDialog::kIdX, "10"}, {CPIxelDialog::kIdY, "20"}});
        rig.dlg.button(kIdReadPixelColor)->click();
        QCOMPARE(rig.lastWrite(), (Bytes{126, 71, 82, 10, 0, 20, 0}));
        // The first colour byte lands in the lowest byte of the ColorRef, so 255, 0, 0 becomes
        // 0x0000FF.
        QCOMPARE(rig.dlg.foregroundColor(), ColorRef(0x0000FF));
        QCOMPARE(rig.status(),
                 QString("Read Pixel: 126,71,82,10,0,20,0,: 7 bytes written\n"
                         "> Foreground color set to 24-bit color response: 6, 255, 0, 0"));

        // Set Foreground Color now sends it.
        rig.port.respond([](FakePort& p, const Bytes&) { p.feed({6}); });
        rig.dlg.button(kIdSetForegroundColor)->click();
        // The colour goes out in the order it came in, so reading and sending undo each other.
        QCOMPARE(rig.lastWrite(), (Bytes{126, 71, 70, 255, 0, 0}));

        // A short answer leaves the picker alone.
        rig.port.respond([](FakePort& p, const Bytes&) { p.feed({15}); });
        // No fields to fill: OK is pressed on the coordinates remembered from the first reading.
        fillAndOk({});
        rig.dlg.button(kIdReadPixelColor)->click();
        QCOMPARE(rig.dlg.foregroundColor(), ColorRef(0x0000FF));
        QVERIFY(rig.status().endsWith("> Invalid color response!"));
    }

    // Two dialogs follow one click: the question and, after Yes, the viewer. The status is read
    // while the viewer is open to show that the verdict is added only after it closes.
    void deviceInfoAsksFirstAndShowsTheTextBeforeTheVerdict()
    {
        Rig rig;
        // The answer is the text, a 0 that ends it, and then the 6 that acknowledges the command.
        rig.port.respond([](FakePort& p, const Bytes&) { p.feed({'A', 'B', 'C', 0, 6}); });
        QString question;
        QString viewerTitle;
        QString viewerText;
        QString statusWhileViewerOpen;
        whenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            question = box->text();
            // Armed before Yes is clicked, since that click leads on to the viewer.
            whenModal([&](QWidget* v) {
                auto* viewer = qobject_cast<CFileDirectoryDialog*>(v);
                QVERIFY(viewer);
                viewerTitle = viewer->windowTitle();
                viewerText = viewer->edit()->toPlainText();
                statusWhileViewerOpen = rig.status();
                press(viewer, BoundDialog::kIdOk);
            });
            box->button(QMessageBox::Yes)->click();
        });
        rig.dlg.button(kIdGetDeviceInfo)->click();
        QCOMPARE(question, QString("Repeat Device Info on Display?"));
        QCOMPARE(rig.lastWrite(), (Bytes{126, 71, 73, 1}));
        QCOMPARE(viewerTitle, QString("Device Info:"));
        QCOMPARE(viewerText, QString("ABC"));
        // Just the packet line is there so far, and it lists two of the four bytes.
        QCOMPARE(statusWhileViewerOpen, QString("Get Info: 126,71 : 4 bytes written"));
        QCOMPARE(rig.status(),
                 QString("Get Info: 126,71 : 4 bytes written\n> Command Acknowledged"));

        // Cancel sends nothing and leaves the status window alone.
        whenModal([](QWidget* w) {
            qobject_cast<QMessageBox*>(w)->button(QMessageBox::Cancel)->click();
        });
        // A known text, so that anything the cancelled command wrote to the window would be seen.
        rig.dlg.op().setStatus("kept");
        rig.dlg.button(kIdGetDeviceInfo)->click();
        QCOMPARE(rig.port.writes().size(), std::size_t(1));
        QCOMPARE(rig.status(), QString("kept"));
    }

    void printTextOffersItsPresetsAndSendsLineBreaksAsCarriageReturnLineFeed()
    {
        Rig rig;
        // The text dialogs take their position from slot 1, so this is where 50 and 60 in both
        // packets come from.
        rig.dlg.coords().set(1, "50", "60");
        QStringList seen;
        whenModal([&seen](QWidget* d) {
            auto* combo = control<QComboBox>(d, CPrintTextDialog::kIdFont);
            seen << d->windowTitle() << field(d, CPrintTextDialog::kIdText) << combo->itemText(0)
                 << combo->itemText(1) << combo->currentText();
            QVERIFY(control<QPushButton>(d, BoundDialog::kIdCancel)->isHidden());
            setField(d, CPrintTextDialog::kIdText, "a\nb");
            combo->setCurrentIndex(1);
            control<QCheckBox>(d, CPrintTextDialog::kIdTransparent)->setChecked(true);
            press(d, BoundDialog::kIdOk);
        });
        rig.dlg.button(kIdPrintTextString)->click();
        QCOMPARE(seen, (QStringList{"Print Text", "Enter Text Here.", "16x32", "8x16", "16x32"}));
        // The line break becomes 13, 10 between the letters 97 and 98, and a 0 closes the text.
        // The 9 before the position goes with the second font and Transparent checked.
        QCOMPARE(rig.lastWrite(), (Bytes{126, 84, 83, 9, 50, 0, 60, 0, 97, 13, 10, 98, 0}));

        // The character dialog: its preset and the first character only.
        whenModal([&seen](QWidget* d) {
            seen = QStringList{d->windowTitle(), field(d, CTextCharacterDialog::kIdX),
                               field(d, CTextCharacterDialog::kIdCharacter)};
            // Two letters are typed, but only 65, the "A", is sent, and no 0 follows it.
            setField(d, CTextCharacterDialog::kIdCharacter, "AB");
            control<QCheckBox>(d, CTextCharacterDialog::kIdColumnRow)->setChecked(true);
            press(d, BoundDialog::kIdOk);
        });
        rig.dlg.button(kIdPrintCharacter)->click();
        QCOMPARE(seen, (QStringList{"Text Character", "50", "R"}));
        QCOMPARE(rig.lastWrite(), (Bytes{126, 84, 67, 4, 50, 0, 60, 0, 65}));
    }

    // The limit is 291 characters and 292 are typed, the smallest text that is refused.
    void aTextTooLongForThePacketIsRefusedBeforeAnythingIsRemembered()
    {
        Rig rig;
        QString caption;
        QString text;
        whenModal([&](QWidget* d) {
            // A valid new coordinate, so that the "0" found in slot 1 at the end proves nothing
            // was stored.
            setField(d, CPrintTextDialog::kIdX, "5");
            setField(d, CPrintTextDialog::kIdText, QString(292, QLatin1Char('x')));
            noteMessage(&caption, &text);
            press(d, BoundDialog::kIdOk);
        });
        rig.dlg.button(kIdPrintTextString)->click();
        QCOMPARE(caption, QString("Print Text Error"));
        QCOMPARE(text,
                 QString("Text too long! No more than 291 characters can be printed at once."));
        QVERIFY(rig.port.writes().empty());
        QCOMPARE(rig.dlg.coords().x(1), QString("0"));
    }

    void aCharacterThatWouldGoOutAsZeroIsNamedAndNothingIsSentOrRemembered()
    {
        // One case for each text dialog. In the first, U+3000 stands in the middle of the text,
        // and what follows begins with "~", byte 126, the value that the packets here start with.
        // So the whole text must be refused, not cut short.
        const struct {
            int button;
            int x;    // the dialog's X field
            int text; // and its text field
            QString typed;
        } cases[] = {
            {kIdPrintTextString, CPrintTextDialog::kIdX, CPrintTextDialog::kIdText,
             QStringLiteral("A\u3000~SPOWNED.BMP")},
            {kIdPrintCharacter, CTextCharacterDialog::kIdX, CTextCharacterDialog::kIdCharacter,
             QStringLiteral("\u3000")},
        };
        for (const auto& c : cases) {
            // A new window for each case, so neither writes nor slots carry over from the one
            // before.
            Rig rig;
            QString caption;
            QString text;
            whenModal([&](QWidget* d) {
                setField(d, c.x, "5");
                setField(d, c.text, c.typed);
                noteMessage(&caption, &text);
                press(d, BoundDialog::kIdOk);
            });
            rig.dlg.button(c.button)->click();
            // The message names the character both as itself and by its code point, since a wide
            // space can hardly be seen.
            QCOMPARE(text, QString("The character \"\u3000\" (U+3000) cannot be sent: the module "
                                   "would receive it as a 0 byte, the end of the text."));
            QVERIFY(rig.port.writes().empty());
            QCOMPARE(rig.dlg.coords().x(1), QString("0"));
        }
    }
};

} // namespace tavrel::test

// Supplies main() with an application object. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(tavrel::test::DisplayHandlersTest)
#include "display_handlers_test.moc"
