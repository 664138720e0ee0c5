// The card dialogs offscreen: captions, prompts, the 12-character name field
// and its warning, the count field's check, and the prompts the main window's
// card buttons give.
#include "Controls.h"
#include "sd/CGetFilename1.h"
#include "sd/CGetFilenameDialog.h"
#include "sd/CReadSdDialog.h"
#include "sd/CWriteSdDialog.h"
#include "window/CTavrel_InterfaceDlg.h"
#include "window/MainWindowIds.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace tavrel::test {

namespace {

// Runs `step` on the modal widget that is open once the event loop turns. A
// failed check inside `step` returns early; the widget is then closed, so the
// test fails instead of waiting forever.
void whenModal(const std::function<void(QWidget*)>& step)
{
    // The zero timer fires only in an event loop, normally the one exec() starts, so this must be
    // called before the dialog opens. The step is copied, as the caller's function object may be
    // gone by then.
    QTimer::singleShot(0, [step] {
        QWidget* w = QApplication::activeModalWidget();
        QVERIFY(w != nullptr);
        step(w);
        // A step that closed its dialog leaves it no longer the active modal widget, so nothing
        // happens here. One that returned early left it open, and the reject lets exec() return.
        if (auto* d = qobject_cast<QDialog*>(w); d && QApplication::activeModalWidget() == d)
            d->reject();
    });
}

// Closes the message box open now and hands back its text.
QString takeMessage()
{
    // The cast gives null both for no modal widget and for one of another kind. The placeholder
    // text then fails the caller's comparison instead of crashing the test.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box)
        return QStringLiteral("(no message box)");
    const QString text = box->text();
    box->done(QMessageBox::Ok);
    return text;
}

// The separator keeps the texts apart, so a contains() check cannot match across the end of one
// label and the start of the next.
QString labelTexts(QWidget* w)
{
    QStringList texts;
    for (QLabel* l : w->findChildren<QLabel*>())
        texts << l->text();
    return texts.join(QLatin1Char('|'));
}

} // namespace

class SdDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void filenameDialogShowsItsPromptAndStopsTypingAtTwelve()
    {
        CGetFilename1 dlg;
        dlg.m_strPrompt = QStringLiteral("Enter filename to ERASE on SD card:");
        whenModal([](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Get Filename"));
            QCOMPARE(control<QLabel>(w, CGetFilename1::kIdPrompt)->text(),
                     QStringLiteral("Enter filename to ERASE on SD card:"));
            QVERIFY(labelTexts(w).contains(QStringLiteral("Enter Filename (in DOS, 8.3 format):")));
            auto* edit = control<QLineEdit>(w, CGetFilename1::kIdFilename);
            QCOMPARE(w->focusWidget(), edit);
            // Fourteen letters are typed; the field keeps the first twelve and drops M and N.
            QTest::keyClicks(edit, QStringLiteral("ABCDEFGHIJKLMN"));
            QCOMPARE(edit->text(), QStringLiteral("ABCDEFGHIJKL"));
            QVERIFY(control<QPushButton>(w, BoundDialog::kIdCancel)->isHidden());
            control<QPushButton>(w, BoundDialog::kIdOk)->click();
        });
        // exec() returns once the step has clicked OK, and only then is the member read.
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_strFilename, QStringLiteral("ABCDEFGHIJKL"));
    }

    void aLongerNameIsRefusedAtOkAndTheDialogStaysOpen()
    {
        CGetFilename1 dlg;
        // Thirteen characters, one over the limit. Put in through the member it reaches the field
        // uncut, so the limit on typing does not catch it and the check at OK has to.
        dlg.m_strFilename = QStringLiteral("ABCDEFGHI.TXT");
        QString warning;
        whenModal([&](QWidget* w) {
            // Queued before the click, because the click does not return while the warning is
            // open. The timer fires in the message box's own loop, reads the text and closes the
            // box.
            QTimer::singleShot(0, [&] { warning = takeMessage(); });
            control<QPushButton>(w, BoundDialog::kIdOk)->click();
            QVERIFY(w->isVisible());
            auto* edit = control<QLineEdit>(w, CGetFilename1::kIdFilename);
            // End puts the cursor behind the last character, so Backspace removes the final T and
            // thirteen characters become twelve.
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClick(edit, Qt::Key_Backspace); // a long text may still be shortened
            QCOMPARE(edit->text(), QStringLiteral("ABCDEFGHI.TX"));
            // The text would fit now, but cancelling shows that neither the refused OK nor the
            // later edit reaches the member.
            qobject_cast<QDialog*>(w)->reject();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QCOMPARE(warning, QStringLiteral("Enter no more than 12 characters."));
        QCOMPARE(dlg.m_strFilename, QStringLiteral("ABCDEFGHI.TXT")); // unchanged by a refused OK
    }

    void bitmapDialogStartsAtZeroZeroWithAnEmptyPrompt()
    {
        CGetFilenameDialog dlg;
        whenModal([](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Get Filename and Origin"));
            // No prompt was set on the dialog, so the label stays empty while the fixed texts are
            // still there.
            QCOMPARE(control<QLabel>(w, CGetFilenameDialog::kIdPrompt)->text(), QString());
            QVERIFY(labelTexts(w).contains(QStringLiteral("Display at:")));
            QCOMPARE(control<QLineEdit>(w, CGetFilenameDialog::kIdX)->text(), QStringLiteral("0"));
            QCOMPARE(control<QLineEdit>(w, CGetFilenameDialog::kIdY)->text(), QStringLiteral("0"));
            QCOMPARE(w->focusWidget(), control<QLineEdit>(w, CGetFilenameDialog::kIdFilename));
            QTest::keyClicks(control<QLineEdit>(w, CGetFilenameDialog::kIdFilename),
                             QStringLiteral("LOGO.BMP"));
            // Not a number on purpose: OK must accept it and hand it on unchanged.
            control<QLineEdit>(w, CGetFilenameDialog::kIdX)->setText(QStringLiteral("abc"));
            control<QPushButton>(w, BoundDialog::kIdOk)->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_strFilename, QStringLiteral("LOGO.BMP"));
        QCOMPARE(dlg.m_strX, QStringLiteral("abc")); // free text, read as a number later
    }

    void readDialogTakesOnlyAnInteger()
    {
        CReadSdDialog dlg;
        QString warning;
        whenModal([&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Read bytes from SD Card"));
            QVERIFY(labelTexts(w).contains(
                QStringLiteral("Enter number of bytes to read from open file on SD card:")));
            auto* edit = control<QLineEdit>(w, CReadSdDialog::kIdCount);
            QCOMPARE(edit->text(), QStringLiteral("0"));
            // The digits at the front are not enough; the whole text has to be an integer, or OK
            // is refused and the dialog stays open.
            edit->setText(QStringLiteral("12abc"));
            QTimer::singleShot(0, [&] { warning = takeMessage(); });
            control<QPushButton>(w, BoundDialog::kIdOk)->click();
            QVERIFY(w->isVisible());
            // Spaces around the number are allowed, so this second OK is accepted and gives 300.
            edit->setText(QStringLiteral(" 300 "));
            control<QPushButton>(w, BoundDialog::kIdOk)->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(warning, QStringLiteral("Enter an integer."));
        QCOMPARE(dlg.m_nBytes, 300); // the range is checked by the command, with its own message
    }

    void writeDialogCaptionAndLabel()
    {
        CWriteSdDialog dlg;
        whenModal([](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Write to SD Data Entry"));
            QVERIFY(labelTexts(w).contains(
                QStringLiteral("Enter text to write to open file on SD card:")));
            // The text must come back at its full length, so a limit on this field below 300
            // characters would show in the size checked at the end.
            control<QPlainTextEdit>(w, CWriteSdDialog::kIdData)
                ->setPlainText(QString(300, QLatin1Char('x')));
            control<QPushButton>(w, BoundDialog::kIdOk)->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_strData.size(), 300);
    }

    // Each name button opens its dialog with its own prompt; Print Screen asks first.
    void mainWindowButtonsGiveTheirPrompts()
    {
        // No port is opened in this test: each dialog is cancelled or answered No before a command
        // gets as far as its file name.
        CTavrel_InterfaceDlg window;
        const QList<QPair<int, QString>> prompts = {
            {kIdOpenFileToWrite, QStringLiteral("Enter filename to open for writing on SD card:")},
            {kIdOpenFileToRead, QStringLiteral("Enter filename to open for reading on SD card:")},
            {kIdEraseFile, QStringLiteral("Enter filename to ERASE on SD card:")},
            {kIdRunProgram, QStringLiteral("Enter binary program filename:")},
        };
        for (const auto& [id, prompt] : prompts) {
            // Fresh for every button, so one that opens no dialog cannot pass with the prompt of
            // the button before it.
            QString shown;
            whenModal([&](QWidget* w) {
                shown = control<QLabel>(w, CGetFilename1::kIdPrompt)->text();
                qobject_cast<QDialog*>(w)->reject();
            });
            // The click returns only after the step has rejected the dialog, so the prompt has
            // been stored by the time it is compared.
            window.button(id)->click();
            QCOMPARE(shown, prompt);
        }

        // A marker: if the command went on after No and reported anything, this text would be
        // replaced.
        window.op().setStatus("before");
        QString question;
        whenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            // A failed check leaves only the step, not the test. The question then stays empty and
            // the comparison after the click fails.
            QVERIFY(box != nullptr);
            question = box->text();
            QCOMPARE(box->windowTitle(), QStringLiteral("Tavrel_Interface"));
            box->done(QMessageBox::No);
        });
        window.button(kIdPrintScreen)->click();
        QCOMPARE(question,
                 QStringLiteral("Saving screen to SD takes ~35 seconds to complete.  Proceed?"));
        QCOMPARE(window.op().status(), std::string("before")); // No ends the command

        QString prompt;
        whenModal([&](QWidget* w) {
            qobject_cast<QMessageBox*>(w)->done(QMessageBox::Yes);
            // The filename dialog opens only after the message box has returned its Yes, which
            // cannot happen while this step still runs. A second zero timer puts the rest off
            // until that dialog's own loop is turning.
            QTimer::singleShot(0, [&] {
                QWidget* d = QApplication::activeModalWidget();
                prompt = control<QLabel>(d, CGetFilename1::kIdPrompt)->text();
                // Cancelling here ends the command before it has a filename, so nothing is saved.
                qobject_cast<QDialog*>(d)->reject();
            });
        });
        window.button(kIdPrintScreen)->click();
        QCOMPARE(prompt, QStringLiteral("Enter destination Windows Bitmap (.bmp) filename:"));
    }
};

} // namespace tavrel::test

QTEST_MAIN(tavrel::test::SdDialogsTest)
#include "sd_dialogs_test.moc"
