/*
 * Runs the picture dialog: loads a file, fits it by the chosen option, shows the result and
 * exports it. m_image is the source for fitting and m_preview the bitmap on show; refreshPreview
 * derives the second from the first, so switching options starts from the loaded picture, not from
 * the last fit. The exports write m_preview, and OK copies it into m_image, where the caller picks
 * it up.
 */
#include "CDisplayImageDialog.h"

#include "QtImages.h"
#include "dialogs/Validation.h"

#include "image/Fitting.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <optional>

namespace tavrel {

CDisplayImageDialog::CDisplayImageDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("Display Image"), 376, 244)
{
    buildLayout();
    // Needs the label that buildLayout creates. The placeholder goes into m_preview only; m_image
    // stays empty until a picture is loaded, a resize option is clicked or OK is pressed.
    setPreview(placeholderPicture());
}

void CDisplayImageDialog::buildLayout()
{
    // Created in template order; the tab order follows the layout (below).
    addOk(270, 168, 90, 30);
    addCancel(QStringLiteral("Done"), 258, 216, 60, 18);
    addEdit(kIdX, &m_strX, 27, 7, 30, 12);
    addEdit(kIdY, &m_strY, 27, 26, 30, 12);
    addLabel(QStringLiteral("X:"), 14, 7, 9, 11);
    addLabel(QStringLiteral("Y:"), 14, 25, 9, 11);
    connect(addButton(kIdOpenPicture, QStringLiteral("Open Picture"), 36, 216, 60, 18),
            &QPushButton::clicked, this, &CDisplayImageDialog::onOpenPicture);
    addLabel(QStringLiteral("Preview:"), 7, 52, 36, 13);
    m_staticPreview = addLabel(QString(), 49, 52, 215, 149);
    m_staticPreview->setObjectName(QString::number(kIdPreview));
    m_staticPreview->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_staticPreview->setWordWrap(false);
    connect(addButton(kIdSaveBmp, QStringLiteral("Save BMP"), 108, 216, 60, 18),
            &QPushButton::clicked, this, &CDisplayImageDialog::onSaveBmp);

    addGroupBox(QStringLiteral("Resizing Option"), 270, 70, 90, 84);
    QButtonGroup* resize = addRadioGroup(&m_nResizeOption);
    // The button ids are the values of m_nResizeOption, so idClicked delivers exactly what
    // refreshPreview switches on.
    addRadio(resize, 1, kIdNoResize, QStringLiteral("No Resize"), 276, 84, 60, 8);
    addRadio(resize, 2, kIdMaximize, QStringLiteral("Maximize"), 276, 96, 60, 8);
    addRadio(resize, 3, kIdResizeTo, QStringLiteral("Resize to:"), 276, 108, 66, 8);
    connect(resize, &QButtonGroup::idClicked, this, &CDisplayImageDialog::onResizeOption);
    addLabel(QStringLiteral("Width:"), 294, 120, 25, 9);
    addLabel(QStringLiteral("Height:"), 294, 138, 25, 9);
    m_editWidth = addIntEdit(kIdWidth, &m_nWidth, 1, kMaxFitWidth, 324, 120, 30, 12);
    m_editHeight = addIntEdit(kIdHeight, &m_nHeight, 1, kMaxFitHeight, 323, 137, 30, 12);
    addLabel(QStringLiteral("Displays an image at given coordinates.  "), 78, 12, 144, 12);

    addGroupBox(QStringLiteral("Bit Depth"), 276, 12, 54, 36);
    QButtonGroup* depth = addRadioGroup(&m_nBitDepth);
    addRadio(depth, 16, kId16Bit, QStringLiteral("16-bit"), 288, 24, 42, 8);
    addRadio(depth, 24, kId24Bit, QStringLiteral("24-bit"), 288, 36, 36, 8);
    // Stored at each click, not just at OK, because an export reads m_nBitDepth while the dialog
    // is still open. The button id is the depth itself.
    connect(depth, &QButtonGroup::idClicked, this, [this](int bits) { m_nBitDepth = bits; });
    m_sourceSize = addPrompt(kIdSourceSize, &m_strSourceSize, 72, 30, 102, 12);
    connect(addButton(kIdSaveData, QStringLiteral("Save Data"), 180, 216, 60, 18),
            &QPushButton::clicked, this, &CDisplayImageDialog::onSaveData);
    setLayoutTabOrder();
}

void CDisplayImageDialog::setLayoutTabOrder()
{
    // The fields top left, the options down the right, then the buttons
    // along the bottom from left to right.
    const int order[] = {kIdX,           kIdY,        kId16Bit,    kId24Bit,  kIdNoResize,
                         kIdMaximize,    kIdResizeTo, kIdWidth,    kIdHeight, kIdOk,
                         kIdOpenPicture, kIdSaveBmp,  kIdSaveData, kIdCancel};
    QWidget* before = nullptr;
    for (const int id : order) {
        auto* w = findChild<QWidget*>(QString::number(id));
        // A control that is not found is skipped: before stays on the last one found, so the chain
        // closes over the gap.
        if (before && w)
            setTabOrder(before, w);
        before = w ? w : before;
    }
}

bool CDisplayImageDialog::readSizes()
{
    auto read = [this](QLineEdit* edit, int hi, int& size) {
        const std::optional<int> v = validation::intFieldInRange(this, edit, 1, hi);
        if (v)
            size = *v;
        return v.has_value();
    };
    // The && skips the height after a bad width, so one message shows at a time and a new height
    // is not taken yet.
    return read(m_editWidth, kMaxFitWidth, m_nWidth) &&
           read(m_editHeight, kMaxFitHeight, m_nHeight);
}

void CDisplayImageDialog::onOkPressed()
{
    // From here on the source is the fitted bitmap, so if the dialog stays open, the resize
    // options start from that.
    m_image = m_preview; // also when a field check then keeps the dialog open
}

void CDisplayImageDialog::onOpenPicture()
{
    const QString path = chooseFile(false, QStringLiteral("Pictures (*.bmp *.jpg *.png)"), {});
    if (path.isEmpty())
        return;

    readSizes(); // a failed read does not stop the load
    // Emptied before the load, so a refused file leaves no source. The preview, the path and the
    // source size text keep their old values.
    m_image = {};
    PictureLoad picture = loadPicture(path);
    if (!picture.image) {
        m_op.message(picture.refusal);
        return;
    }
    m_image = std::move(*picture.image);
    m_strPath = path;
    // The sizes were read above; reading them again could show the same message twice.
    refreshPreview(false);
    m_strSourceSize =
        QStringLiteral("Source Size:  %1x%2 pixels").arg(m_image.width()).arg(m_image.height());
    m_sourceSize->setText(m_strSourceSize);
}

void CDisplayImageDialog::onResizeOption(int option)
{
    // A click on the option already chosen also arrives here, so clicking "Resize to:" again
    // applies a newly typed size.
    m_nResizeOption = option;
    refreshPreview(true);
}

void CDisplayImageDialog::refreshPreview(bool readFirst)
{
    // The result is not needed: after a failed read the fit uses the last good sizes.
    if (readFirst)
        readSizes();
    if (m_image.empty())
        m_image = m_preview; // after a failed load, fitting starts from what is shown
    switch (m_nResizeOption) {
    case 1:
        setPreview(fitImage(m_image, ResizeOption::NoResize));
        break;
    case 2:
        setPreview(fitImage(m_image, ResizeOption::Maximize));
        break;
    case 3:
        setPreview(fitImage(m_image, ResizeOption::ResizeTo, m_nWidth, m_nHeight));
        break;
    // A value outside 1 to 3 leaves the preview as it was.
    default:
        break;
    }
    update();
}

void CDisplayImageDialog::setPreview(const RgbImage& image)
{
    m_preview = image;
    m_staticPreview->setPixmap(QPixmap::fromImage(toQImage(m_preview)));
    // The control takes the size of its bitmap, anchored at its top-left corner.
    const int frame = 2 * m_staticPreview->frameWidth();
    m_staticPreview->resize(m_preview.width() + frame, m_preview.height() + frame);
}

QString CDisplayImageDialog::chooseFile(bool save, const QString& filter, const QString& suffix)
{
    // Opening and saving share m_strPath as the starting point. Only a successful load changes it;
    // the path of an export is not kept.
    return m_chooseFile(this, FileRequest{save, filter, suffix, m_strPath});
}

QString CDisplayImageDialog::runFileDialog(QWidget* parent, const FileRequest& request)
{
    QFileDialog chooser(parent, request.save ? QStringLiteral("Save As") : QStringLiteral("Open"));
    chooser.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    chooser.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    chooser.setNameFilters({request.filter, QStringLiteral("All Files (*)")});
    chooser.setDefaultSuffix(request.suffix); // saving asks before it overwrites
    if (!request.initialPath.isEmpty())
        chooser.selectFile(request.initialPath);
    // An empty string stands for cancel, and both callers of chooseFile test for it before doing
    // anything else.
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return {};
    return chooser.selectedFiles().constFirst();
}

void CDisplayImageDialog::onSaveBmp()
{
    exportPreview(QStringLiteral("Bitmap Picture (*.bmp)"), QStringLiteral("bmp"), saveBmp);
}

void CDisplayImageDialog::onSaveData()
{
    readSizes(); // the message shows; the export goes on
    exportPreview(QStringLiteral("Corv Image Data (*.dat)"), QStringLiteral("dat"), saveImageData);
}

void CDisplayImageDialog::exportPreview(const QString& filter, const QString& suffix,
                                        Outcome (*save)(const SavePictureParams&, Operator&))
{
    // The bitmap and the depth are copied before the file dialog opens; the file name stays empty
    // until a path has been picked.
    SavePictureParams params{{}, m_preview, m_nBitDepth};
    const QString path = chooseFile(true, filter, suffix);
    if (path.isEmpty())
        return;
    // encodeName gives the path as bytes in the encoding Qt uses for file names on this system.
    params.file = QFile::encodeName(path).toStdString();
    save(params, m_op);
}

} // namespace tavrel
