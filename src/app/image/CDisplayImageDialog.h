#pragma once

#include "commands/image/SavePicture.h"
#include "dialogs/BoundDialog.h"
#include "image/RgbImage.h"
#include "running/QtOperator.h"

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;

namespace tavrel {

// The picture dialog of Display Image: where the picture goes, which file,
// how it is fitted and at what bit depth. The preview is its product: OK and
// both exports take the bitmap the preview shows at that moment.
class CDisplayImageDialog : public BoundDialog {
    Q_OBJECT
public:
    static constexpr int kIdDone = kIdCancel, kIdPreview = 1001, kIdSaveBmp = 1002;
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
    void onOkPressed() override;

private:
    void buildLayout();
    // Takes Width and Height from their controls as integers within their
    // ranges, stopping at the first that fails with its message; a size that
    // fails keeps the last good one, so no fitted bitmap is ever empty or too
    // large. The other fields are taken at OK.
    void setLayoutTabOrder();
    bool readSizes();
    void onOpenPicture();
    void onResizeOption(int option);
    void onSaveBmp();
    void onSaveData();
    void refreshPreview(bool fieldsRead);
    void setPreview(const RgbImage& image);
    QString chooseFile(bool save, const QString& filter, const QString& suffix);
    void exportPreview(const QString& filter, const QString& suffix,
                       Outcome (*save)(const SavePictureParams&, Operator&));

    RgbImage m_preview;
    FileChooser m_chooseFile = runFileDialog;
    QtOperator m_op{this, nullptr, nullptr}; // message boxes over this dialog

    QLineEdit* m_editWidth = nullptr;
    QLineEdit* m_editHeight = nullptr;
    QLabel* m_staticPreview = nullptr;
    QLabel* m_sourceSize = nullptr;
};

} // namespace tavrel
