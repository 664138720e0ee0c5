// The picture dialog and the Display Image button, offscreen.
#include "Controls.h"
#include "FakePort.h"
#include "ModalHelper.h"
#include "PictureFixtures.h"
#include "image/CDisplayImageDialog.h"
#include "image/QtImages.h"
#include "window/CTavrel_InterfaceDlg.h"
#include "window/MainWindowIds.h"

#include "image/Fitting.h"
#include "image/ImageDataFile.h"
#include "image/PixelFormat.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace tavrel::test {

namespace {

// The main window on a fake port that is open from the start.
struct Rig {
    // The order of these members matters: the port holds on to the clock, and the window opens the
    // port. Destruction runs the other way, so the window goes first, while both are still there.
    VirtualClock clock;
    FakePort port{clock};
    // The window asks this function for a port and gets the fake one whatever name and speed it
    // passes.
    CTavrel_InterfaceDlg dlg{
        [this](const std::string&, const std::string&, OpenError&) -> std::unique_ptr<Port> {
            // The window owns what it is given, but the test must go on reading the port
            // afterwards, so it gets a wrapper that forwards to the Rig's own port.
            return std::make_unique<ForwardingPort>(port);
        }};
    // No responder is installed here. A test that expects a picture to be acknowledged feeds the 6
    // into the port before it clicks.
    Rig()
    {
        dlg.link().setTexts("fake", "115200");
        dlg.link().openAndReport(dlg.op());
    }
    QString status() const { return dlg.statusWindow()->toPlainText(); }
};

// Every pixel different, so a crop, a scale and a copy tell themselves apart.
QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    // Red and green hold the low bytes of x and y, and blue holds what is left of both. For x =
    // 300, y = 260 that is 44, 4 and 17. A pixel's colour therefore names its place, up to 4096
    // pixels each way.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixelColor(x, y, QColor(x & 255, y & 255, ((x >> 8) << 4) | (y >> 8)));
    return img;
}

// Stops the whole program when the control is not there, so callers can use the result at once
// without checking it.
template <typename T> T* child(QWidget* w, int id)
{
    T* c = control<T>(w, id);
    if (!c)
        qFatal("no control %d", id);
    return c;
}

// Closes the next message box, noting "caption|text".
std::shared_ptr<QString> closeMessage()
{
    // Shared because the handler runs after this function has returned: the handler writes the
    // text and the test reads it. It stays empty for as long as no box has come up.
    auto seen = std::make_shared<QString>();
    whenModalOf<QMessageBox>([seen](QMessageBox* box) {
        *seen = box->windowTitle() + "|" + box->text();
        box->accept();
    });
    return seen;
}

// Stands in for the file dialogs: notes what each was asked and answers the
// next path given.
struct FilePicks {
    // Paths still to be given out, the first one first. When none are left the chooser answers
    // with an empty path, which the dialog takes as cancelled.
    QStringList answers;
    // One entry for each request in order, the cancelled ones included.
    QList<CDisplayImageDialog::FileRequest> asked;

    // The chooser keeps a pointer to this object, so the object must not be copied and must live
    // as long as the dialog may still ask for a file.
    explicit FilePicks(CDisplayImageDialog& d)
    {
        d.setFileChooser([this](QWidget*, const CDisplayImageDialog::FileRequest& r) {
            asked << r;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
};

// Open Picture with the file given.
void openPicture(CDisplayImageDialog& d, FilePicks& picks, const QString& path)
{
    // Queued before the click, because the dialog asks for the path during it. The load, and any
    // message about it, is over when the click returns.
    picks.answers << path;
    child<QPushButton>(&d, CDisplayImageDialog::kIdOpenPicture)->click();
}

// A message handler is a plain function that can capture nothing, so the one it passes messages on
// to is kept here.
QtMessageHandler g_previousHandler = nullptr;
// The offscreen platform says so whenever a dialog asks for its size hints.
void dropPlatformWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Only this one kind of message is dropped; all others still reach the earlier handler.
    if (!text.startsWith(QLatin1String("This plugin does not support")))
        g_previousHandler(type, context, text);
}

} // namespace

// The tests share one temporary folder, filled once at the start, but each test makes its own
// dialog or Rig. A file that a test writes therefore stays for the later ones, and the names must
// not clash.
class ImageDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString file(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // QtTest calls this slot by its name, once before the first test. The other tests rely on the
    // three files it makes.
    void initTestCase()
    {
        // Returns the handler it replaces, which is saved so that messages can be passed on.
        g_previousHandler = qInstallMessageHandler(dropPlatformWarnings);
        QVERIFY(m_dir.isValid());
        QVERIFY(pattern(640, 480).save(file("big.png")));
        QVERIFY(pattern(100, 80).save(file("small.jpg"), "JPEG", 100));
        QFile bogus(file("bogus.png"));
        QVERIFY(bogus.open(QIODevice::WriteOnly));
        // The name ends in .png but the content is plain text, so the load has to fail on the
        // content.
        bogus.write("not a picture");
    }

    void opensWithPlaceholderAndPresets()
    {
        CDisplayImageDialog d;
        // The coordinates are texts and are set before the dialog is shown. They must appear as
        // typed, "abc" and the leading space included.
        d.m_strX = "12abc";
        d.m_strY = " 7";
        d.show();
        QCOMPARE(d.windowTitle(), QString("Display Image"));
        QCOMPARE(child<QLineEdit>(&d, CDisplayImageDialog::kIdX)->text(), QString("12abc"));
        QCOMPARE(child<QLineEdit>(&d, CDisplayImageDialog::kIdY)->text(), QString(" 7"));
        QCOMPARE(child<QLineEdit>(&d, CDisplayImageDialog::kIdWidth)->text(), QString("320"));
        QCOMPARE(child<QLineEdit>(&d, CDisplayImageDialog::kIdHeight)->text(), QString("240"));
        QCOMPARE(child<QLabel>(&d, CDisplayImageDialog::kIdSourceSize)->text(), QString());
        QVERIFY(child<QRadioButton>(&d, CDisplayImageDialog::kIdNoResize)->isChecked());
        QVERIFY(child<QRadioButton>(&d, CDisplayImageDialog::kId16Bit)->isChecked());
        // Until a picture is loaded the preview is a placeholder of full screen size, which can
        // also be saved and sent.
        QCOMPARE(d.previewImage(), placeholderPicture());
        QCOMPARE(d.previewImage().width(), 320);
        QCOMPARE(d.previewImage().height(), 240);
        // One screen pixel per image pixel, inside the border.
        const QLabel* preview = child<QLabel>(&d, CDisplayImageDialog::kIdPreview);
        // The frame runs along both sides, so its width counts twice: with a frame of 1 the label
        // measures 322 by 242.
        QCOMPARE(preview->size(), QSize(320, 240) + QSize(2, 2) * preview->frameWidth());
        QVERIFY(child<QPushButton>(&d, CDisplayImageDialog::kIdOk)->isDefault());
    }

    // Each option must be worked out from the picture in the file and not from the preview, which
    // may already have been cropped or scaled.
    void loadFitsEachOptionFromTheFile()
    {
        CDisplayImageDialog d;
        FilePicks picks(d);
        d.show();
        openPicture(d, picks, file("big.png"));
        // Without resizing, a picture larger than the screen is cropped to its top-left 320 by 240
        // pixels.
        QCOMPARE(d.previewImage(), toRgbImage(pattern(640, 480).copy(0, 0, 320, 240)));
        QCOMPARE(child<QLabel>(&d, CDisplayImageDialog::kIdSourceSize)->text(),
                 QString("Source Size:  640x480 pixels"));
        QCOMPARE(d.m_strPath, file("big.png"));

        // Sizes typed take effect only at the next refresh.
        child<QRadioButton>(&d, CDisplayImageDialog::kIdResizeTo)->click();
        child<QLineEdit>(&d, CDisplayImageDialog::kIdWidth)->setText("100");
        child<QLineEdit>(&d, CDisplayImageDialog::kIdHeight)->setText("50");
        // The two sizes have been typed, but the preview still has its old width.
        QCOMPARE(d.previewImage().width(), 320);
        // The button is already checked. Clicking it again changes no state but still refits the
        // picture with the sizes typed.
        child<QRadioButton>(&d, CDisplayImageDialog::kIdResizeTo)->click();
        QCOMPARE(d.previewImage(),
                 fitImage(toRgbImage(pattern(640, 480)), ResizeOption::ResizeTo, 100, 50));

        // Switching does not compound: Maximize fits the file again.
        child<QRadioButton>(&d, CDisplayImageDialog::kIdMaximize)->click();
        QCOMPARE(d.previewImage(), fitImage(toRgbImage(pattern(640, 480)), ResizeOption::Maximize));

        // The bit depth never touches the preview.
        const RgbImage before = d.previewImage();
        child<QRadioButton>(&d, CDisplayImageDialog::kId24Bit)->click();
        QCOMPARE(d.m_nBitDepth, 24);
        QCOMPARE(d.previewImage(), before);

        // The resize option stays as it is when another picture is loaded.
        openPicture(d, picks, file("small.jpg"));
        QCOMPARE(d.previewImage().width(), 320); // still Maximize: 3.2 x 3
        QCOMPARE(child<QLabel>(&d, CDisplayImageDialog::kIdSourceSize)->text(),
                 QString("Source Size:  100x80 pixels"));
        // A picture smaller than the screen is neither enlarged nor padded.
        child<QRadioButton>(&d, CDisplayImageDialog::kIdNoResize)->click();
        QCOMPARE(d.previewImage().width(), 100);
        QCOMPARE(d.previewImage().height(), 80);
    }

    // After a failed load the file's own pixels are gone while the preview stays, so later fitting
    // has just the bitmap on show to start from.
    void failedLoadKeepsThePreviewAndLaterFittingStartsFromIt()
    {
        CDisplayImageDialog d;
        FilePicks picks(d);
        d.show();
        openPicture(d, picks, file("big.png"));
        const RgbImage fitted = d.previewImage();

        // Armed before the load, because the message box opens within the click.
        std::shared_ptr<QString> seen = closeMessage();
        openPicture(d, picks, file("bogus.png"));
        QCOMPARE(*seen, QString("Tavrel_Interface|File not found or invalid format"));
        QCOMPARE(d.previewImage(), fitted);
        // The path and the source size still describe the last picture that did load.
        QCOMPARE(d.m_strPath, file("big.png"));
        QCOMPARE(child<QLabel>(&d, CDisplayImageDialog::kIdSourceSize)->text(),
                 QString("Source Size:  640x480 pixels"));
        // The picture to be sent is filled in when OK is pressed, not by loading.
        QVERIFY(d.m_image.empty());

        // Maximize now scales the bitmap shown (the top-left quarter), not the file.
        child<QRadioButton>(&d, CDisplayImageDialog::kIdMaximize)->click();
        // The bitmap shown already measures 320 by 240, so enlarging it to the screen changes
        // nothing. From the file, Maximize would have shown the whole picture at half size.
        QCOMPARE(d.previewImage(), fitted);
        QVERIFY(d.previewImage() !=
                fitImage(toRgbImage(pattern(640, 480)), ResizeOption::Maximize));
    }

    void failedLoadSaysSo()
    {
        QStringList names{"bogus.png"};
        for (const auto& [name, bytes] : brokenBitmaps()) {
            // The file is closed when this object goes out of scope at the end of each pass, so
            // its bytes are on disk before a dialog reads them.
            QFile broken(file(QString::fromStdString(name)));
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write(reinterpret_cast<const char*>(bytes.data()),
                         static_cast<qint64>(bytes.size()));
            names << QString::fromStdString(name);
        }
        for (const QString& name : names) {
            // A new dialog for each file: the placeholder at the end proves that nothing of that
            // file was shown.
            CDisplayImageDialog d;
            FilePicks picks(d);
            d.show();
            std::shared_ptr<QString> seen = closeMessage();
            openPicture(d, picks, file(name));
            QVERIFY2(*seen == QString("Tavrel_Interface|File not found or invalid format"),
                     qPrintable(name + ": " + *seen));
            QCOMPARE(d.previewImage(), placeholderPicture());
        }
    }

    // Sends every fixture through the whole window at both colour depths and compares the pixel
    // bytes with those stored with the fixture.
    void picturesGoOutAsFromTheCommandLine()
    {
        for (const PictureFixture& f : pictureFixtures()) {
            for (const bool deep : {false, true}) {
                Rig rig;
                // The acknowledgement waits in the port before the picture is sent.
                rig.port.feed({6});
                const QString path = QString::fromStdString(picturePath(f.file));
                whenModalOf<CDisplayImageDialog>([path, deep](CDisplayImageDialog* d) {
                    FilePicks picks(*d);
                    openPicture(*d, picks, path);
                    // The dialog opens at 16 bits, so only the 24-bit round has to choose.
                    if (deep)
                        child<QRadioButton>(d, CDisplayImageDialog::kId24Bit)->click();
                    child<QPushButton>(d, CDisplayImageDialog::kIdOk)->click();
                });
                rig.dlg.button(kIdDisplayImage)->click();
                const Bytes sent = rig.port.written();
                // Checked first because the lines below reach into the 12-byte header.
                QVERIFY2(sent.size() >= 12, f.file);
                // Bytes 7 and 8 hold the width, low byte first: 64 and 1 make 64 + 256 = 320.
                QCOMPARE(sent[7] | (sent[8] << 8), f.width);
                QCOMPARE(Bytes(sent.begin() + 12, sent.end()), deep ? f.sent24 : f.sent16);
            }
        }
    }

    void picturesUpTo100MegapixelsLoadAndLargerOnesAreRefusedNamingTheirSize()
    {
        for (const char* name : tooLargePictures()) {
            CDisplayImageDialog d;
            FilePicks picks(d);
            d.show();
            std::shared_ptr<QString> seen = closeMessage();
            openPicture(d, picks, QString::fromStdString(picturePath(name)));
            // The refusal has a message of its own, unlike the one for a file that cannot be read.
            QCOMPARE(*seen, QString("Tavrel_Interface|") + kTooLargeMessage);
            QCOMPARE(d.previewImage(), placeholderPicture());
        }
        // 36 megapixels decode to 144 MB in 32 bits a pixel: more than Qt
        // allows an image reader unless asked.
        {
            // The braces end the life of this image, so its memory is free again before the load
            // below needs as much.
            QImage big(6000, 6000, QImage::Format_RGB32);
            big.fill(qRgb(10, 20, 30));
            QVERIFY(big.save(file("36mp.png"), "PNG", 80)); // zlib level 1: quick
        }
        const PictureLoad loaded = loadPicture(file("36mp.png"));
        // Removed before the checks, since a failing check returns from the test at once and would
        // leave the file behind.
        QFile::remove(file("36mp.png"));
        QCOMPARE(QString::fromStdString(loaded.refusal), QString());
        // Has to come before the lines that look into the image.
        QVERIFY(loaded.image);
        QCOMPARE(loaded.image->width(), 6000);
        QCOMPARE(loaded.image->height(), 6000);
        // The last pixel shows that the picture was decoded to its end. PNG loses nothing, so the
        // colour must match exactly.
        QCOMPARE(loaded.image->pixel(5999, 5999), (Rgb{10, 20, 30}));
    }

    // Tries a width too small, a width that is no number and a height too large. Each must bring
    // its own message and leave the dialog open for correction.
    void widthZeroIsRefusedAndTheDialogStaysOpen()
    {
        CDisplayImageDialog d;
        FilePicks picks(d);
        d.show();
        openPicture(d, picks, file("big.png"));
        const RgbImage shown = d.previewImage();

        child<QLineEdit>(&d, CDisplayImageDialog::kIdWidth)->setText("0");
        std::shared_ptr<QString> seen = closeMessage();
        child<QPushButton>(&d, CDisplayImageDialog::kIdOk)->click();
        QCOMPARE(*seen, QString("Tavrel_Interface|Enter an integer between 1 and 320."));
        QVERIFY(d.isVisible());
        // 0 is the result of a dialog that has not been accepted.
        QCOMPARE(d.result(), 0);
        QCOMPARE(d.m_image, shown); // the copy of the preview

        // A refresh with the bad width keeps within the screen and leaves the text to correct.
        seen = closeMessage();
        child<QRadioButton>(&d, CDisplayImageDialog::kIdResizeTo)->click();
        QCOMPARE(*seen, QString("Tavrel_Interface|Enter an integer between 1 and 320."));
        // Fitting to a width of 0 would leave nothing to show, so the refresh must still produce a
        // picture.
        QVERIFY(!d.previewImage().empty());
        QCOMPARE(child<QLineEdit>(&d, CDisplayImageDialog::kIdWidth)->text(), QString("0"));

        // A text without a number gets another message than a number out of range.
        child<QLineEdit>(&d, CDisplayImageDialog::kIdWidth)->setText("abc");
        seen = closeMessage();
        child<QPushButton>(&d, CDisplayImageDialog::kIdOk)->click();
        QCOMPARE(*seen, QString("Tavrel_Interface|Enter an integer."));
        QVERIFY(d.isVisible());

        // The width is made valid first, so that the check gets as far as the height, which is one
        // above the limit of 240.
        child<QLineEdit>(&d, CDisplayImageDialog::kIdWidth)->setText("320");
        child<QLineEdit>(&d, CDisplayImageDialog::kIdHeight)->setText("241");
        seen = closeMessage();
        child<QPushButton>(&d, CDisplayImageDialog::kIdOk)->click();
        QCOMPARE(*seen, QString("Tavrel_Interface|Enter an integer between 1 and 240."));
        QVERIFY(d.isVisible());
    }

    void exportsWriteThePreview()
    {
        CDisplayImageDialog d;
        FilePicks picks(d);
        d.show();
        // Save Data before any picture: the placeholder, 16 bits.
        std::shared_ptr<QString> seen = closeMessage();
        // Both the answer for the file dialog and the handler for the message must be ready before
        // the click.
        picks.answers << file("placeholder.dat");
        child<QPushButton>(&d, CDisplayImageDialog::kIdSaveData)->click();
        QCOMPARE(*seen, QString("Tavrel_Interface|Save to file complete."));
        QCOMPARE(picks.asked.size(), 1);
        QCOMPARE(picks.asked[0].save, true);
        QCOMPARE(picks.asked[0].filter, QString("Corv Image Data (*.dat)"));
        QCOMPARE(picks.asked[0].suffix, QString("dat"));
        // With no picture loaded there is no path to start from.
        QCOMPARE(picks.asked[0].initialPath, QString());
        QFile dat(file("placeholder.dat"));
        QVERIFY(dat.open(QIODevice::ReadOnly));
        const QByteArray bytes = dat.readAll();
        const Bytes expected = imageDataFile(placeholderPicture(), 16);
        QCOMPARE(bytes, QByteArray(reinterpret_cast<const char*>(expected.data()),
                                   qsizetype(expected.size())));
        // The file starts with the width, the height and the bit depth: 0x40, 0x01 is 320, 0xF0,
        // 0x00 is 240 and 0x10 is 16. The length is given because the bytes include a 0, where the
        // literal would otherwise end.
        QCOMPARE(bytes.left(5), QByteArray("\x40\x01\xF0\x00\x10", 5));

        // Save BMP at 24 bits reads back as the preview.
        child<QRadioButton>(&d, CDisplayImageDialog::kId24Bit)->click();
        seen = closeMessage();
        picks.answers << file("shot.bmp");
        child<QPushButton>(&d, CDisplayImageDialog::kIdSaveBmp)->click();
        QCOMPARE(*seen, QString("Tavrel_Interface|Save to file complete."));
        QCOMPARE(picks.asked[1].filter, QString("Bitmap Picture (*.bmp)"));
        QCOMPARE(picks.asked[1].suffix, QString("bmp"));
        QImage back(file("shot.bmp"));
        // With fewer than 24 bits a pixel the exact comparison below could not hold.
        QCOMPARE(back.depth() >= 24, true);
        QCOMPARE(toRgbImage(back), placeholderPicture());

        // After a load, both save dialogs start from the picture's own path; a
        // cancelled one writes nothing and says nothing.
        openPicture(d, picks, file("small.jpg"));
        // No answer is queued for these two clicks, so both file dialogs count as cancelled.
        child<QPushButton>(&d, CDisplayImageDialog::kIdSaveBmp)->click();
        child<QPushButton>(&d, CDisplayImageDialog::kIdSaveData)->click();
        // In order: Save Data, Save BMP, Open Picture and the two cancelled saves. The indexes
        // below follow from this.
        QCOMPARE(picks.asked.size(), 5);
        QCOMPARE(picks.asked[2].save, false);
        QCOMPARE(picks.asked[2].filter, QString("Pictures (*.bmp *.jpg *.png)"));
        QCOMPARE(picks.asked[2].suffix, QString());
        QCOMPARE(picks.asked[3].initialPath, file("small.jpg"));
        QCOMPARE(picks.asked[4].initialPath, file("small.jpg"));

        // A folder that does not exist: the failure is reported, nothing is claimed.
        seen = closeMessage();
        // The folder "missing" is never created, so the file cannot be opened for writing.
        picks.answers << file("missing/shot.bmp");
        child<QPushButton>(&d, CDisplayImageDialog::kIdSaveBmp)->click();
        QVERIFY2(seen->startsWith("Tavrel_Interface|The bitmap could not be saved to"),
                 qPrintable(*seen));
        seen = closeMessage();
        picks.answers << file("missing/shot.dat");
        child<QPushButton>(&d, CDisplayImageDialog::kIdSaveData)->click();
        // The dialog's text, then the file and why, as Save BMP says it.
        QCOMPARE(*seen, QString("Tavrel_Interface|Failed to open output file.\n") +
                            file("missing/shot.dat") + ": its folder does not exist");
    }

    // OK without a picture is allowed and sends the placeholder at the position typed, which is
    // then remembered.
    void okWithoutPictureSendsThePlaceholder()
    {
        Rig rig;
        rig.port.feed({6});
        rig.dlg.coords().set(1, "12abc", "3");
        whenModalOf<CDisplayImageDialog>([](CDisplayImageDialog* d) {
            QCOMPARE(child<QLineEdit>(d, CDisplayImageDialog::kIdX)->text(), QString("12abc"));
            child<QPushButton>(d, CDisplayImageDialog::kIdOk)->click();
        });
        rig.dlg.button(kIdDisplayImage)->click();

        const Bytes sent = rig.port.written();
        // 12 header bytes and 320 * 240 pixels of two bytes each make 153612, the number the
        // status text gives too.
        QCOMPARE(sent.size(), std::size_t(12 + 320 * 240 * 2));
        // After the three command bytes come x = 12, y = 3, the width as 64, 1, the height as 240,
        // 0 and the bit depth 16. The "abc" behind the 12 is not sent.
        QCOMPARE(Bytes(sent.begin(), sent.begin() + 12),
                 (Bytes{126, 68, 73, 12, 0, 3, 0, 64, 1, 240, 0, 16}));
        QVERIFY(Bytes(sent.begin() + 12, sent.end()) == pixelStream(placeholderPicture(), 16));
        QCOMPARE(
            rig.status(),
            QString(
                "Display Image: 126, 68, 73, 12, 0, 3, 0, 64, 1, 240, ... : 153612 bytes written\n"
                "> Command Acknowledged"));
        // The bar must be hidden again once the transfer is over.
        QVERIFY(rig.dlg.progressBar()->isHidden());
        QCOMPARE(rig.dlg.coords().x(1), QString("12abc"));
    }

    void cornerOffTheScreenIsRefusedAndNotRemembered()
    {
        Rig rig;
        std::shared_ptr<QString> seen;
        whenModalOf<CDisplayImageDialog>([&](CDisplayImageDialog* d) {
            // One column past the right edge, since x runs from 0 to 319.
            child<QLineEdit>(d, CDisplayImageDialog::kIdX)->setText("320");
            // Set up inside the handler, ahead of the OK that brings the message. The outer
            // pointer is empty until this has run.
            seen = closeMessage();
            child<QPushButton>(d, CDisplayImageDialog::kIdOk)->click();
        });
        rig.dlg.button(kIdDisplayImage)->click();
        // Tries again while events go on, so the box may also come up and be closed a little after
        // the click.
        QTRY_COMPARE(*seen, QString("Set Pixel Error|Pixel out of bounds!"));
        QCOMPARE(rig.status(), QString("Set pixel bounds error."));
        QVERIFY(rig.port.writes().empty());
        // Slot 1 keeps its first text, so the refused 320 is not offered next time.
        QCOMPARE(rig.dlg.coords().x(1), QString("0"));
    }

    // The dialog opens again at the last picture loaded, Done or OK.
    void reopensAtTheLastPicture()
    {
        // One Rig for both rounds, because it is the window that remembers the path, while each
        // round gets a new dialog.
        Rig rig;
        QStringList startedAt;
        // The first round loads a picture. The second answers with an empty path, which cancels,
        // as only the starting path it was asked with matters.
        for (const QString& path : {file("small.jpg"), QString()}) {
            whenModalOf<CDisplayImageDialog>([&](CDisplayImageDialog* d) {
                FilePicks picks(*d);
                openPicture(*d, picks, path);
                // value(0) gives an empty request if the dialog never asked, where an index would
                // fail on the empty list.
                startedAt << picks.asked.value(0).initialPath;
                child<QPushButton>(d, CDisplayImageDialog::kIdDone)->click();
            });
            rig.dlg.button(kIdDisplayImage)->click();
        }
        // The first dialog had nowhere to start from, and the second starts at the picture loaded
        // before, although Done was pressed and nothing was sent.
        QCOMPARE(startedAt, (QStringList{QString(), file("small.jpg")}));
    }

    // Done closes the dialog without writing a byte, not even for the placeholder that OK would
    // send.
    void doneSendsNothing()
    {
        Rig rig;
        whenModalOf<CDisplayImageDialog>([](CDisplayImageDialog* d) {
            child<QPushButton>(d, CDisplayImageDialog::kIdDone)->click();
        });
        rig.dlg.button(kIdDisplayImage)->click();
        QVERIFY(rig.port.writes().empty());
    }
};

} // namespace tavrel::test

// The images and dialogs are used under the application object that this main() sets up.
QTEST_MAIN(tavrel::test::ImageDialogTest)
#include "image_dialog_test.moc"
