// The tone, ADC, DAC and pin dialogs offscreen: captions, presets, sizes,
// visible Cancel buttons, and the main window's auxio buttons end to end on a
// fake port.
#include "Controls.h"
#include "FakePort.h"
#include "ModalHelper.h"
#include "WindowOnFakePort.h"
#include "auxio/CPlayToneDialog.h"
#include "auxio/CReadAdcDialog.h"
#include "auxio/CSetDacDialog.h"
#include "auxio/CSetPinDialog.h"
#include "dialogs/DialogUnits.h"
#include "window/CTavrel_InterfaceDlg.h"
#include "window/MainWindowIds.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace tavrel::test {

namespace {

// A main window whose port is already open when the constructor ends. The base supplies dlg and
// port, so a test can press a button of dlg and then look at what port recorded.
struct Rig : WindowOnFakePort {
    Rig()
    {
        // Armed before onOpenPort(), because the dialog that call brings up blocks until something
        // answers it.
        whenModal([](QWidget* w) { control<QPushButton>(w, BoundDialog::kIdOk)->click(); });
        dlg.onOpenPort();
    }
    QString status() const { return dlg.statusWindow()->toPlainText(); }
};

// Collects the labels at every depth below w, since findChildren() searches recursively. Callers
// only ask whether a caption is among them, so the order does not matter.
QStringList labelTexts(QWidget* w)
{
    QStringList texts;
    for (QLabel* l : w->findChildren<QLabel*>())
        texts << l->text();
    return texts;
}

// Tries the id as a line edit first and then as a radio button. When neither exists it returns a
// marker naming the id, so the caller's comparison fails with a readable text instead of following
// a null pointer.
QString text(QWidget* w, int id)
{
    if (auto* e = control<QLineEdit>(w, id))
        return e->text();
    if (auto* r = control<QRadioButton>(w, id))
        return r->text();
    return QStringLiteral("(no control %1)").arg(id);
}

// A missing button reads as unchecked, so only a positive check also proves that the button
// exists.
bool checked(QWidget* w, int id)
{
    auto* r = control<QRadioButton>(w, id);
    return r && r->isChecked();
}

// The dialog's size in dialog units and its two visible buttons.
void checkFrame(QWidget* w, const QString& title, int width, int height)
{
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->size(), DialogUnits(w).size(width, height));
    auto* ok = control<QPushButton>(w, BoundDialog::kIdOk);
    auto* cancel = control<QPushButton>(w, BoundDialog::kIdCancel);
    // isVisible() holds only while the dialog is on screen, so checkFrame has to be called from
    // inside a whenModal handler. A failed check returns from checkFrame alone; the handler that
    // called it carries on.
    QVERIFY(ok && ok->isVisible() && ok->isDefault());
    QVERIFY(cancel && cancel->isVisible());
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    // A picture of the dialog for a person to look at, when asked for.
    if (const QByteArray dir = qgetenv("TAVREL_SCREENSHOT_DIR"); !dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + "/" + title + ".png");
}

// Closes the message box open now and hands back its text.
void takeMessage(std::shared_ptr<QString> seen, const std::function<void()>& whileOpen = {})
{
    // The handler runs after takeMessage has returned, so it holds the shared string and whileOpen
    // by copy; references to the parameters would dangle by then.
    whenModal([seen, whileOpen](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        *seen = box->text();
        // Runs after the text is stored and before the box is accepted, so it can read the text
        // and inspect the main window while the command still waits on the box.
        if (whileOpen)
            whileOpen();
        box->accept();
    });
}

} // namespace

// The first four tests run a dialog alone through exec() and read its members afterwards; the
// others press the main window's buttons on a Rig and check the bytes written and the status text.
class AuxioDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void playToneShowsItsPresetsAndHints()
    {
        CPlayToneDialog dlg;
        // The handler must be armed before exec(), which does not return until the handler has
        // pressed OK.
        whenModal([](QWidget* w) {
            checkFrame(w, "Play Tone", 172, 184);
            QCOMPARE(text(w, CPlayToneDialog::kIdFrequency), QStringLiteral("440"));
            QCOMPARE(text(w, CPlayToneDialog::kIdDuration), QStringLiteral("500"));
            QCOMPARE(text(w, CPlayToneDialog::kIdAttenuation), QStringLiteral("3"));
            // The captions are matched character for character, uneven blanks included, and a
            // failure prints the caption that was not found.
            for (const char* t : {"Frequency [Hz]:", "Duration [ms]:", "Attenuation:",
                                  "40 to 40000", "1000 = 1 second", "0= loud, 8=soft"})
                QVERIFY2(labelTexts(w).contains(t), t);
            // Beyond the 40 to 40000 hint and beyond 65535, yet the dialog closes as accepted and
            // hands the text back unchanged. It does no range check of its own.
            control<QLineEdit>(w, CPlayToneDialog::kIdFrequency)->setText("70000");
            control<QPushButton>(w, BoundDialog::kIdOk)->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_strFrequency, QStringLiteral("70000")); // the button refuses it
    }

    void readAdcCaptionsKeepTheirTwoBlanks()
    {
        CReadAdcDialog dlg;
        whenModal([](QWidget* w) {
            checkFrame(w, "Read ADC Channel", 168, 118);
            // CH0 is followed by two blanks and the other channels by one; the exact comparison
            // keeps that difference.
            QCOMPARE(text(w, CReadAdcDialog::kIdChannel0), QStringLiteral("CH0  Spare Channel"));
            QCOMPARE(text(w, CReadAdcDialog::kIdChannel1),
                     QStringLiteral("CH1 Accelerometer X axis"));
            QCOMPARE(text(w, CReadAdcDialog::kIdChannel2),
                     QStringLiteral("CH2 Accelerometer Y axis"));
            QCOMPARE(text(w, CReadAdcDialog::kIdChannel3),
                     QStringLiteral("CH3 Accelerometer Z axis"));
            QVERIFY(checked(w, CReadAdcDialog::kIdChannel0));
            // Choosing channel 3 has to clear the preset channel 0, which shows that the buttons
            // form one exclusive group.
            control<QRadioButton>(w, CReadAdcDialog::kIdChannel3)->click();
            QVERIFY(!checked(w, CReadAdcDialog::kIdChannel0));
            control<QPushButton>(w, BoundDialog::kIdOk)->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_nChannel, 3);
    }

    void setDacPresetsAndCaptions()
    {
        CSetDacDialog dlg;
        whenModal([](QWidget* w) {
            checkFrame(w, "Set DAC Channel", 166, 160);
            QCOMPARE(text(w, CSetDacDialog::kIdChannel0),
                     QStringLiteral("CH0  LED Backlight Control"));
            QCOMPARE(text(w, CSetDacDialog::kIdChannel1), QStringLiteral("CH1 Spare Channel"));
            QVERIFY(checked(w, CSetDacDialog::kIdChannel0));
            QCOMPARE(text(w, CSetDacDialog::kIdValue), QStringLiteral("0"));
            QVERIFY(labelTexts(w).contains("Value can be 0 to 255 for 8-bit DAC"));
            control<QRadioButton>(w, CSetDacDialog::kIdChannel1)->click();
            // Outside the 0 to 255 the label announces. As with the tone dialog, the text comes
            // back as typed and the limit is applied later, by the main window.
            control<QLineEdit>(w, CSetDacDialog::kIdValue)->setText("300");
            control<QPushButton>(w, BoundDialog::kIdOk)->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_nChannel, 1);
        QCOMPARE(dlg.m_strValue, QStringLiteral("300"));
    }

    void setPinListsTheEightPinsAndSetsThePinOnOk()
    {
        CSetPinDialog dlg;
        whenModal([](QWidget* w) {
            checkFrame(w, "Set Pin Status", 244, 100);
            auto* list = control<QComboBox>(w, CSetPinDialog::kIdPin);
            QVERIFY(list && !list->isEditable());
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items << list->itemText(i);
            // Entry i shows pin 16 + i. The order matters because the tests choose pins by index.
            QCOMPARE(items, QStringList({"P16", "P17", "P18", "P19", "P20", "P21", "P22", "P23"}));
            QCOMPARE(list->currentText(), QStringLiteral("P16"));
            // The presets are input and low, one choice in each of the two groups, so two buttons
            // are checked at the same time.
            QVERIFY(checked(w, CSetPinDialog::kIdInput) && checked(w, CSetPinDialog::kIdLow));
            QVERIFY(!checked(w, CSetPinDialog::kIdOutput) && !checked(w, CSetPinDialog::kIdHigh));
            // The two groups are independent of each other.
            control<QRadioButton>(w, CSetPinDialog::kIdOutput)->click();
            control<QRadioButton>(w, CSetPinDialog::kIdHigh)->click();
            QVERIFY(checked(w, CSetPinDialog::kIdOutput) && checked(w, CSetPinDialog::kIdHigh));
            // Index 4 is P20, and m_nPin must then hold the pin number 16 + 4 = 20, not the index.
            list->setCurrentIndex(4);
            control<QPushButton>(w, BoundDialog::kIdOk)->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_nPin, 20);
        // Output is reported as direction 1 and, below, High as state 1.
        QCOMPARE(dlg.m_nDirection, 1);
        QCOMPARE(dlg.m_nState, 1);
    }

    void cancelledDialogSendsNothing()
    {
        Rig rig;
        // One rig serves all four buttons, so the single check after the loop fails if any of the
        // cancelled dialogs wrote something.
        for (int id : {kIdPlayTone, kIdReadAdc, kIdSetDac, kIdSetPinStatus}) {
            // Armed again on each pass, since each handler answers one dialog.
            whenModal([](QWidget* w) { control<QPushButton>(w, BoundDialog::kIdCancel)->click(); });
            rig.dlg.button(id)->click();
        }
        QVERIFY(rig.port.writes().empty());
    }

    // QtTest calls this before the test of the same name and runs that test once per row. The
    // streamed values must match the columns in order and type, which is why the control ids go in
    // as plain int.
    void toneAndDacRefuseWhatTheirPacketCannotCarry_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: sent as typed
        const int tone = kIdPlayTone, dac = kIdSetDac;
        const int freq = CPlayToneDialog::kIdFrequency, value = CSetDacDialog::kIdValue;
        // Cut to 16 bits, 70000 would go out as 70000 - 65536 = 4464, so it has to be refused
        // rather than sent.
        QTest::newRow("frequency 70000")
            << tone << freq << "70000"
            << "The frequency 70000 cannot be sent: it must be 0 to 65535.";
        // The largest value two bytes hold; the limit itself is still sent.
        QTest::newRow("frequency 65535") << tone << freq << "65535"
                                         << "";
        // A minus sign is read as part of the number and refused; in 16 bits -1 would turn into
        // 65535.
        QTest::newRow("frequency -1") << tone << freq << "-1"
                                      << "The frequency -1 cannot be sent: it must be 0 to 65535.";
        // One past the limit, which would wrap to a duration of 0.
        QTest::newRow("duration 65536")
            << tone << int(CPlayToneDialog::kIdDuration) << "65536"
            << "The duration 65536 cannot be sent: it must be 0 to 65535.";
        // The attenuation has a single byte, so 256 is the first value refused; it would wrap to
        // 0.
        QTest::newRow("attenuation 256")
            << tone << int(CPlayToneDialog::kIdAttenuation) << "256"
            << "The attenuation 256 cannot be sent: it must be 0 to 255.";
        // Past the 0 to 8 of the dialog's hint but within a byte. The limit is what the packet
        // holds, not what the hint advises.
        QTest::newRow("attenuation 9 fits") << tone << int(CPlayToneDialog::kIdAttenuation) << "9"
                                            << "";
        // In one byte 300 would become 300 - 256 = 44.
        QTest::newRow("dac 300") << dac << value << "300"
                                 << "The DAC value 300 cannot be sent: it must be 0 to 255.";
        QTest::newRow("dac 255") << dac << value << "255"
                                 << "";
        // Text that is no number counts as 0, which is in range, so the command goes out without a
        // message.
        QTest::newRow("dac text reads as 0") << dac << value << "abc"
                                             << "";
    }

    // Types one value into one field and presses OK. A row with an empty refusal must reach the
    // port and be acknowledged; any other row must show exactly that refusal and write nothing.
    void toneAndDacRefuseWhatTheirPacketCannotCarry()
    {
        QFETCH(int, button);
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        Rig rig;
        // Answers each write with the byte 6, which the window reports as "Command Acknowledged".
        rig.port.respond([](FakePort& p, const Bytes&) { p.feed({6}, 5); });
        auto seen = std::make_shared<QString>();
        whenModal([field, typed, refusal, seen](QWidget* w) {
            control<QLineEdit>(w, field)->setText(typed);
            // Armed before OK is pressed, because the refusal box blocks once it is up. Rows that
            // are sent expect no box, so none is armed for them.
            if (!refusal.isEmpty())
                takeMessage(seen);
            control<QPushButton>(w, BoundDialog::kIdOk)->click();
        });
        // Returns only after the dialog and any message box have closed, so the checks below see
        // the final state.
        rig.dlg.button(button)->click();
        if (refusal.isEmpty()) {
            QVERIFY(!rig.port.writes().empty());
            // Only the end is compared, since the bytes logged before it differ from row to row.
            QVERIFY2(rig.status().endsWith("> Command Acknowledged"), qPrintable(rig.status()));
            return;
        }
        QCOMPARE(*seen, refusal);
        QVERIFY(rig.port.writes().empty()); // nothing wrapped went out
        QCOMPARE(rig.status(), refusal);
    }

    void setPinButtonSendsWhatTheDialogHolds()
    {
        Rig rig;
        rig.port.respond([](FakePort& p, const Bytes&) { p.feed({6}, 5); });
        whenModal([](QWidget* w) {
            control<QComboBox>(w, CSetPinDialog::kIdPin)->setCurrentIndex(4);
            control<QRadioButton>(w, CSetPinDialog::kIdOutput)->click();
            control<QRadioButton>(w, CSetPinDialog::kIdHigh)->click();
            control<QPushButton>(w, BoundDialog::kIdOk)->click();
        });
        rig.dlg.button(kIdSetPinStatus)->click();
        // The last three bytes are the dialog's choices: pin 20 from index 4, direction 1 for
        // output and state 1 for high.
        QCOMPARE(rig.port.written(), (Bytes{126, 65, 83, 20, 1, 1}));
        QCOMPARE(
            rig.status(),
            QString("Set Pin State: 126,65,83,20,1,1,: 6 bytes written\n> Command Acknowledged"));
    }

    void readAdcButtonShowsTheValueBeforeTheVerdict()
    {
        Rig rig;
        // The value arrives low byte first and the acknowledgement last: 52 + 18 * 256 = 4660,
        // then 6.
        rig.port.respond([](FakePort& p, const Bytes&) { p.feed({52, 18, 6}, 5); });
        whenModal([&rig](QWidget* w) {
            control<QRadioButton>(w, CReadAdcDialog::kIdChannel2)->click();
            auto seen = std::make_shared<QString>();
            // While the value box is open the status must still end at the bytes written. The
            // acknowledgement line may appear only after the box is closed, which the last check
            // of this test confirms.
            takeMessage(seen, [&rig, seen] {
                QCOMPARE(*seen, QString("Current value for ADC channel #2 is 4660"));
                QCOMPARE(rig.status(), QString("Read ADC: 126,65,65,2,: 4 bytes written"));
            });
            control<QPushButton>(w, BoundDialog::kIdOk)->click();
        });
        rig.dlg.button(kIdReadAdc)->click();
        QCOMPARE(rig.status(),
                 QString("Read ADC: 126,65,65,2,: 4 bytes written\n> Command Acknowledged"));
    }

    void getPinStatusButtonShowsP23First()
    {
        Rig rig;
        // Here the acknowledgement comes before the data byte, the reverse of the ADC reply. 165
        // is 128 + 32 + 4 + 1, shown as 10100101.
        rig.port.respond([](FakePort& p, const Bytes&) { p.feed({6, 165}, 5); });
        auto seen = std::make_shared<QString>();
        // This button asks nothing first, so the result box is the only modal window to answer.
        takeMessage(seen);
        rig.dlg.button(kIdGetPinStatus)->click();
        QCOMPARE(*seen, QString("Current status of Pins 23..16 is: 10100101"));
        QCOMPARE(rig.status(),
                 QString("Get Pin State: 126,65,71,: 3 bytes written\n> Command Acknowledged"));
    }
};

} // namespace tavrel::test

// Supplies main() with an application object and runs the private slots. The .moc include below is
// needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tavrel::test::AuxioDialogsTest)
#include "auxio_dialogs_test.moc"
