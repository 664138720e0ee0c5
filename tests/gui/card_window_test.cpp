// The Card window against the module emulator ("emulator:new": a fresh
// headless module with a card of its own): send several files (one with a
// refused name), refresh, get several, erase; each through the main window's
// command path, so the status window logs them as the buttons do.

#include "ModalHelper.h"
#include "ScratchFolder.h"
#include "sidewindows/CaptureWindow.h"
#include "sidewindows/CardWindow.h"
#include "window/CTavrel_InterfaceDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QtTest>

namespace tavrel::test {
namespace {

// Gives one "name size" string per row, in row order, so a comparison also catches a wrong order
// or a repeated entry. Both cells of each row must be filled, as they are read without a null
// check.
QStringList tableNames(const CardWindow& cards)
{
    QStringList names;
    for (int row = 0; row < cards.table()->rowCount(); ++row)
        names << cards.table()->item(row, 0)->text() + " " + cards.table()->item(row, 1)->text();
    return names;
}

} // namespace

class CardWindowTest : public QObject {
    Q_OBJECT
private slots:
    // One long run in which each step builds on the card contents left by the step before, so the
    // order of the steps cannot be changed freely.
    void sendRefreshGetAndEraseSeveralFiles()
    {
        CTavrel_InterfaceDlg dlg;
        dlg.link().setTexts("emulator:new", "115200");
        dlg.link().openAndReport(dlg.op());
        // openAndReport() leaves its outcome in the status window, so that text is printed when
        // the port did not open.
        QVERIFY2(dlg.link().isOpen(), qPrintable(dlg.statusWindow()->toPlainText()));
        CardWindow cards(dlg);
        cards.refresh();
        // The new card starts empty, which lets the later comparisons list the complete contents.
        QCOMPARE(tableNames(cards), QStringList());
        QCOMPARE(cards.note()->text(), QString("0 files"));

        ScratchFolder pc;
        // The two files differ in length, 3 and 7 bytes, so a size shown against the wrong name
        // would be noticed.
        const QString a = QString::fromStdString(pc.put("A.TXT", std::string("abc")));
        const QString b = QString::fromStdString(pc.put("B.BIN", std::string("1234567")));
        // Eleven characters before the dot, where a short 8.3 name allows eight.
        const QString bad = QString::fromStdString(pc.put("TOOLONGNAME.TXT", std::string("x")));
        QString refusal;
        whenModalOf<QMessageBox>([&refusal](QMessageBox* box) {
            refusal = box->text();
            box->accept();
        });
        // The refused name stands between two good ones, so the empty table below shows that even
        // A.TXT, ahead of it, was not sent.
        cards.sendFiles({a, bad, b});
        QVERIFY2(refusal.contains("TOOLONGNAME.TXT: Long file names are not supported!"),
                 qPrintable(refusal));
        cards.refresh();
        QCOMPARE(tableNames(cards), QStringList()); // nothing is sent when a name is refused

        cards.sendFiles({a, b});
        // No refresh() in between: sendFiles() has to read the directory again by itself, and the
        // status text checked next is that of this listing.
        QCOMPARE(tableNames(cards), (QStringList{"A.TXT 3", "B.BIN 7"}));
        QCOMPARE(dlg.statusWindow()->toPlainText(),
                 QString("Get SD File Directory: 126,83,68 : 3 bytes written"));

        // A second folder, so the files found in it can only have come from the card and not be
        // the originals.
        ScratchFolder back;
        cards.table()->selectAll();
        QCOMPARE(cards.selectedNames(), (QStringList{"A.TXT", "B.BIN"}));
        cards.getSelected(QString::fromStdString(back.path().string()));
        QCOMPARE(std::filesystem::file_size(back.path() / "A.TXT"), std::uintmax_t{3});
        QCOMPARE(std::filesystem::file_size(back.path() / "B.BIN"), std::uintmax_t{7});
        // Each file's verdict ends the status window; no count is left behind.
        QVERIFY2(dlg.statusWindow()->toPlainText().endsWith("\nFile receive complete."),
                 qPrintable(dlg.statusWindow()->toPlainText()));

        // Both rows are still selected from the download; without this step the erase might take
        // more than A.TXT.
        cards.table()->clearSelection();
        cards.table()->selectRow(0);
        QCOMPARE(cards.selectedNames(), QStringList{"A.TXT"});
        // The question has to name the file about to be erased, and the erase goes ahead on Yes.
        whenModalOf<QMessageBox>([](QMessageBox* box) {
            QVERIFY(box->text().contains("A.TXT"));
            box->button(QMessageBox::Yes)->click();
        });
        cards.eraseSelected();
        QCOMPARE(tableNames(cards), QStringList{"B.BIN 7"});
        QVERIFY(!cards.rawText()->isVisible());
        // The raw listing is kept current even while it is hidden.
        QVERIFY(cards.rawText()->toPlainText().contains("B.BIN"));
        dlg.link().CloseComPort(dlg.op());
    }

    void captureWindowZoomsSavesAndCopiesThePicture()
    {
        CTavrel_InterfaceDlg dlg;
        RgbImage picture(320, 240, {0, 0, 255});
        // Row 7 gets a red value that follows the column and wraps at 256, so column 300 holds 44.
        // A shifted or mirrored picture would therefore not compare equal.
        for (int x = 0; x < 320; ++x)
            picture.setPixel(x, 7, {static_cast<std::uint8_t>(x), 200, 9});
        CaptureWindow view(dlg, picture, "SCRN0003.BMP");
        view.setZoom(3);
        // Three times 320 x 240. The zoom stays at 3 while saving, and the files must still hold
        // the unzoomed picture.
        QCOMPARE(view.view()->pixmap().size(), QSize(960, 720));
        ScratchFolder pc;
        for (const char* name : {"shot.png", "shot.bmp"}) {
            const QString path = QString::fromStdString(pc.file(name));
            QVERIFY(view.saveTo(path));
            // Both sides are brought to one pixel format first, because a loaded file may use
            // another one and images of different formats do not compare equal.
            QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32),
                     view.picture().convertToFormat(QImage::Format_RGB32));
        }
        // Checked against plain numbers as well: column 100 of row 7 was set to 100, 200, 9. This
        // would catch red and blue swapped in both the file and picture().
        QCOMPARE(QImage(QString::fromStdString(pc.file("shot.png"))).pixel(100, 7),
                 qRgb(100, 200, 9));
        view.copy();
        QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                 view.picture().convertToFormat(QImage::Format_RGB32));
    }
};

} // namespace tavrel::test

QTEST_MAIN(tavrel::test::CardWindowTest)
#include "card_window_test.moc"
