/*
 * Runs a screen capture and shows the result in a dialog that can enlarge, save or copy it and
 * erase its file from the card. onCaptureScreen() asks, captures into a temporary folder and opens
 * the window only if a picture came back. The window holds the picture twice, as a QImage for the
 * view and the clipboard and as an RgbImage for the file writers, so the zoom does not affect what
 * is saved or copied.
 */
#include "sidewindows/CaptureWindow.h"

#include "commands/sd/CaptureScreen.h"
#include "commands/sd/SdDisplayCommands.h"
#include "commands/sd/SdFileCommands.h"
#include "image/Bmp.h"
#include "image/Png.h"
#include "image/QtImages.h"
#include "running/CommandHost.h"
#include "running/LineRunner.h"

#include <QApplication>
#include <QPixmap>

#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>

namespace tavrel {

CaptureWindow::CaptureWindow(CommandHost& window, const RgbImage& picture, const QString& cardName)
    : QDialog(window.dialogParent()), m_window(window), m_picture(toQImage(picture)),
      m_rgb(picture), m_cardName(cardName), m_view(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Screen Capture"));
    // The window deletes itself when closed, so it must be created with new and not used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_view->setAccessibleName(QStringLiteral("Captured screen"));
    auto* buttons = new QHBoxLayout;
    const auto add = [this, buttons](const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setAccessibleName(text);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    for (int factor = 1; factor <= 3; ++factor)
        add(QStringLiteral("%1x").arg(factor), [this, factor] { setZoom(factor); });
    add(QStringLiteral("Save..."), &CaptureWindow::save);
    add(QStringLiteral("Copy"), &CaptureWindow::copy);
    m_erase =
        add(QStringLiteral("Erase %1 from Card").arg(cardName), &CaptureWindow::eraseCardFile);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addLayout(buttons);
    // The button is the connection's context object: the runner belongs to the host and may signal
    // after this window is gone, and the connection ends with the button.
    connect(&m_window.runner(), &LineRunner::busyChanged, m_erase,
            [this](bool busy) { m_erase->setEnabled(!busy && !m_erased); });
    setZoom(1);
}

void CaptureWindow::setZoom(int factor)
{
    factor = std::clamp(factor, 1, 3);
    m_view->setPixmap(QPixmap::fromImage(m_picture.scaled(m_picture.size() * factor)));
    adjustSize();
}

bool CaptureWindow::saveTo(const QString& path)
{
    const std::string utf8 = path.toStdString();
    // Only a .bmp ending, in either case, selects the bitmap writer; any other name, or one with
    // no ending, gets PNG data.
    const bool bmp = path.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive);
    return (bmp ? writeBmpFile(utf8, m_rgb, 24) : writePngFile(utf8, m_rgb)).ok();
}

void CaptureWindow::save()
{
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save Screen"), m_cardName.section('.', 0, 0) + ".png",
        QStringLiteral("PNG picture (*.png);;Windows bitmap (*.bmp)"));
    if (!path.isEmpty() && !saveTo(path))
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("The picture could not be saved."));
}

void CaptureWindow::copy()
{
    QApplication::clipboard()->setImage(m_picture);
}

void CaptureWindow::eraseCardFile()
{
    const Outcome outcome = m_window.runner().run(m_erase->text(), [this](CommandContext& ctx) {
        return eraseFile(SdFileParams{m_cardName.toStdString()}, ctx);
    });
    // m_erased is known only once run() has returned, so the button is set again here. After a
    // success it stays grey, also when the line next becomes free; after a failure it can be
    // pressed again.
    m_erased = outcome == Outcome::Done;
    m_erase->setEnabled(!m_erased);
}

void onCaptureScreen(CommandHost& window)
{
    const auto answer = QMessageBox::question(window.dialogParent(), QString(),
                                              QString::fromUtf8(kPrintScreenQuestion));
    if (answer != QMessageBox::Yes)
        return;
    // The folder and its contents are deleted when this function returns, so the window is given
    // the picture itself and no path into the folder.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        window.op().message("No temporary folder could be made for the capture: " +
                            folder.errorString().toStdString());
        return;
    }
    Capture shot;
    window.runner().run(QStringLiteral("Capture Screen"), [&](CommandContext& ctx) {
        shot = captureScreen({folder.path().toStdString()}, ctx);
        return shot.outcome;
    });
    // The picture decides, not the outcome: one that arrived is shown even if the command did not
    // end as Done.
    if (!shot.picture)
        return;
    auto* view = new CaptureWindow(window, *shot.picture, QString::fromStdString(shot.cardName));
    view->show();
}

} // namespace tavrel
