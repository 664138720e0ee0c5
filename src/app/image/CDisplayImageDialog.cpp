#include "CDisplayImageDialog.h"

#include "DialogUnits.h"
#include "QtImages.h"
#include "Validation.h"

#include "image/Fitting.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace tavrel {

namespace {

QPushButton* makeButton(QWidget* parent, const DialogUnits& du, int id, const QString& text, int x,
                        int y, int w, int h)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    du.place(b, x, y, w, h);
    return b;
}

QLineEdit* makeEdit(QWidget* parent, const DialogUnits& du, int id, int x, int y, int w, int h)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::number(id));
    du.place(e, x, y, w, h);
    return e;
}

QLabel* makeLabel(QWidget* parent, const DialogUnits& du, const QString& text, int x, int y, int w,
                  int h)
{
    auto* l = new QLabel(text, parent);
    du.place(l, x, y, w, h);
    return l;
}

QRadioButton* makeRadio(QWidget* parent, const DialogUnits& du, QButtonGroup* group, int id,
                        const QString& text, int x, int y, int w, int h)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::number(id));
    du.place(r, x, y, w, h);
    group->addButton(r, id);
    return r;
}

} // namespace

CDisplayImageDialog::CDisplayImageDialog(QWidget* parent) : QDialog(parent)
{
    setFont(DialogUnits::dialogFont());
    setWindowTitle(QStringLiteral("Display Image"));
    buildLayout();
    setPreview(placeholderPicture());
}

void CDisplayImageDialog::buildLayout()
{
    const DialogUnits du(this);
    setFixedSize(du.size(376, 244));

    // Created in template order, which is also the tab order.
    QPushButton* ok = makeButton(this, du, kIdOk, QStringLiteral("OK"), 270, 168, 90, 30);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CDisplayImageDialog::onOk);
    QPushButton* done = makeButton(this, du, kIdDone, QStringLiteral("Done"), 258, 216, 60, 18);
    connect(done, &QPushButton::clicked, this, &QDialog::reject);
    m_editX = makeEdit(this, du, kIdX, 27, 7, 30, 12);
    m_editY = makeEdit(this, du, kIdY, 27, 26, 30, 12);
    makeLabel(this, du, QStringLiteral("X:"), 14, 7, 9, 11);
    makeLabel(this, du, QStringLiteral("Y:"), 14, 25, 9, 11);
    QPushButton* open =
        makeButton(this, du, kIdOpenPicture, QStringLiteral("Open Picture"), 36, 216, 60, 18);
    connect(open, &QPushButton::clicked, this, &CDisplayImageDialog::onOpenPicture);
    makeLabel(this, du, QStringLiteral("Preview:"), 7, 52, 36, 13);
    m_staticPreview = new QLabel(this);
    m_staticPreview->setObjectName(QString::number(kIdPreview));
    m_staticPreview->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_staticPreview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    du.place(m_staticPreview, 49, 52, 215, 149);
    QPushButton* saveBmp =
        makeButton(this, du, kIdSaveBmp, QStringLiteral("Save BMP"), 108, 216, 60, 18);
    connect(saveBmp, &QPushButton::clicked, this, &CDisplayImageDialog::onSaveBmp);

    du.place(new QGroupBox(QStringLiteral("Resizing Option"), this), 270, 70, 90, 84);
    auto* resize = new QButtonGroup(this);
    m_radioNoResize =
        makeRadio(this, du, resize, kIdNoResize, QStringLiteral("No Resize"), 276, 84, 60, 8);
    makeRadio(this, du, resize, kIdMaximize, QStringLiteral("Maximize"), 276, 96, 60, 8);
    makeRadio(this, du, resize, kIdResizeTo, QStringLiteral("Resize to:"), 276, 108, 66, 8);
    connect(resize, &QButtonGroup::idClicked, this,
            [this](int id) { onResizeOption(id - kIdNoResize + 1); });
    makeLabel(this, du, QStringLiteral("Width:"), 294, 120, 25, 9);
    makeLabel(this, du, QStringLiteral("Height:"), 294, 138, 25, 9);
    m_editWidth = makeEdit(this, du, kIdWidth, 324, 120, 30, 12);
    m_editHeight = makeEdit(this, du, kIdHeight, 323, 137, 30, 12);
    makeLabel(this, du, QStringLiteral("Displays an image at given coordinates.  "), 78, 12, 144,
              12);

    du.place(new QGroupBox(QStringLiteral("Bit Depth"), this), 276, 12, 54, 36);
    auto* depth = new QButtonGroup(this);
    m_radio16 = makeRadio(this, du, depth, kId16Bit, QStringLiteral("16-bit"), 288, 24, 42, 8);
    makeRadio(this, du, depth, kId24Bit, QStringLiteral("24-bit"), 288, 36, 36, 8);
    connect(depth, &QButtonGroup::idClicked, this,
            [this](int id) { m_nBitDepth = id == kId24Bit ? 24 : 16; });
    m_sourceSize = makeLabel(this, du, QStringLiteral("Source Image Size"), 72, 30, 102, 12);
    m_sourceSize->setObjectName(QString::number(kIdSourceSize));
    QPushButton* saveData =
        makeButton(this, du, kIdSaveData, QStringLiteral("Save Data"), 180, 216, 60, 18);
    connect(saveData, &QPushButton::clicked, this, &CDisplayImageDialog::onSaveData);

    m_radioNoResize->setChecked(true);
    m_radio16->setChecked(true);
}

int CDisplayImageDialog::exec()
{
    writeFields();
    m_opened = true;
    return QDialog::exec();
}

void CDisplayImageDialog::showEvent(QShowEvent* event)
{
    // Shown without exec(): the fields still appear as preset.
    if (!m_opened) {
        writeFields();
        m_opened = true;
    }
    QDialog::showEvent(event);
}

bool CDisplayImageDialog::readSize(QLineEdit* edit, int lo, int hi, int& value)
{
    const std::optional<int> v = validation::parseInteger(edit->text());
    if (!v) {
        validation::showFieldError(this, edit, QStringLiteral("Enter an integer."));
        return false;
    }
    if (*v < lo || *v > hi) {
        validation::showFieldError(
            this, edit, QStringLiteral("Enter an integer between %1 and %2.").arg(lo).arg(hi));
        return false;
    }
    value = *v;
    return true;
}

bool CDisplayImageDialog::readFields()
{
    m_strX = m_editX->text();
    m_strY = m_editY->text();
    // A size that fails keeps the last good one, so no fitted bitmap is ever empty or too large.
    m_sizesValid = readSize(m_editWidth, 1, kMaxFitWidth, m_nWidth) &&
                   readSize(m_editHeight, 1, kMaxFitHeight, m_nHeight);
    if (!m_sizesValid)
        return false;
    m_strSourceSize = m_sourceSize->text();
    return true;
}

void CDisplayImageDialog::writeFields()
{
    m_editX->setText(m_strX);
    m_editY->setText(m_strY);
    // After a failed read the typed sizes stay for the operator to correct.
    if (m_sizesValid) {
        m_editWidth->setText(QString::number(m_nWidth));
        m_editHeight->setText(QString::number(m_nHeight));
    }
    m_sourceSize->setText(m_strSourceSize);
}

void CDisplayImageDialog::onOk()
{
    m_image = m_preview;
    if (!readFields())
        return;
    accept();
}

void CDisplayImageDialog::onOpenPicture()
{
    const QString path = chooseFile(false, QStringLiteral("Pictures (*.bmp *.jpg *.png)"), {});
    if (path.isEmpty())
        return;

    readFields(); // a failed read does not stop the load
    m_image = {};
    PictureLoad picture = loadPicture(path);
    if (!picture.image) {
        m_op.message(picture.refusal);
        return;
    }
    m_image = std::move(*picture.image);
    m_strPath = path;
    refreshPreview(false);
    m_strSourceSize =
        QStringLiteral("Source Size:  %1x%2 pixels").arg(m_image.width()).arg(m_image.height());
    writeFields();
}

void CDisplayImageDialog::onResizeOption(int option)
{
    m_nResizeOption = option;
    refreshPreview(true);
}

void CDisplayImageDialog::refreshPreview(bool readFirst)
{
    if (readFirst)
        readFields();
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
    default:
        break;
    }
    writeFields();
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
    readFields(); // the message shows; the export goes on
    exportPreview(QStringLiteral("Corv Image Data (*.dat)"), QStringLiteral("dat"), saveImageData);
}

void CDisplayImageDialog::exportPreview(const QString& filter, const QString& suffix,
                                        Outcome (*save)(const SavePictureParams&, Operator&))
{
    SavePictureParams params{{}, m_preview, m_nBitDepth};
    const QString path = chooseFile(true, filter, suffix);
    if (path.isEmpty())
        return;
    params.file = QFile::encodeName(path).toStdString();
    save(params, m_op);
}

} // namespace tavrel
