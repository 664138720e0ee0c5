#pragma once

#include "QtOperator.h"
#include "commands/image/SavePicture.h"
#include "image/RgbImage.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace tavrel {

// The picture dialog of Display Image: where the picture goes, which file,
// how it is fitted and at what bit depth. The preview is its product: OK and
// both exports take the bitmap the preview shows at that moment.
class CDisplayImageDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIdOk = 1, kIdDone = 2, kIdPreview = 1001, kIdSaveBmp = 1002;
    static constexpr int kIdOpenPicture = 1003, kIdSaveData = 1004, kIdX = 1011, kIdY = 1012;
    static constexpr int kIdWidth = 1014, kIdHeight = 1015, kIdSourceSize = 1036;
    static constexpr int kIdNoResize = 1031, kIdMaximize = 1032, kIdResizeTo = 1033;
    static constexpr int kId16Bit = 1034, kId24Bit = 1052;

    explicit CDisplayImageDialog(QWidget* parent = nullptr);

    QString m_strX; // preset by the caller; not checked here
    QString m_strY;
    int m_nWidth = 320;      // for "Resize to:", 1..320
    int m_nHeight = 240;     // 1..240
    QString m_strPath;       // the last picture loaded; starts the file dialogs
    RgbImage m_image;        // the source the resize options fit; after OK, the fitted bitmap
    int m_nResizeOption = 1; // 1 No Resize, 2 Maximize, 3 Resize to
    int m_nBitDepth = 16;    // 16 or 24
    QString m_strSourceSize;

    // The bitmap the preview shows.
    const RgbImage& previewImage() const { return m_preview; }

    // Takes the fields from their controls: X and Y unchecked, Width and
    // Height as integers within their ranges. Stops at the first field that
    // fails, shows its message and puts the focus on it.
    bool readFields();
    // Shows the fields in their controls.
    void writeFields();

    int exec() override;

    // What a file dialog is asked for; the chooser returns the path picked,
    // or nothing when cancelled. Tests put their own chooser in.
    struct FileRequest {
        bool save = false;
        QString filter;      // "Bitmap Picture (*.bmp)"; "All Files (*)" follows it
        QString suffix;      // added to a name typed without one; empty for Open
        QString initialPath; // m_strPath
    };
    using FileChooser = std::function<QString(QWidget* parent, const FileRequest&)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    static QString runFileDialog(QWidget* parent, const FileRequest& request);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void onOk();
    void onOpenPicture();
    void onResizeOption(int option);
    void onSaveBmp();
    void onSaveData();
    void refreshPreview(bool fieldsRead);
    void setPreview(const RgbImage& image);
    QString chooseFile(bool save, const QString& filter, const QString& suffix);
    void exportPreview(const QString& filter, const QString& suffix,
                       Outcome (*save)(const SavePictureParams&, Operator&));
    bool readSize(QLineEdit* edit, int lo, int hi, int& value);

    RgbImage m_preview;
    bool m_sizesValid = true; // Width and Height held what they show at the last read
    bool m_opened = false;
    FileChooser m_chooseFile = runFileDialog;
    QtOperator m_op{this, nullptr, nullptr}; // message boxes over this dialog

    QLineEdit* m_editX = nullptr;
    QLineEdit* m_editY = nullptr;
    QLineEdit* m_editWidth = nullptr;
    QLineEdit* m_editHeight = nullptr;
    QLabel* m_staticPreview = nullptr;
    QLabel* m_sourceSize = nullptr;
    QRadioButton* m_radioNoResize = nullptr;
    QRadioButton* m_radio16 = nullptr;
};

} // namespace tavrel
