#pragma once

#include "dialogs/BoundDialog.h"

class QPlainTextEdit;

namespace tavrel {

// The text viewer: shows a longer text from the module (directory listing,
// file bytes, identity text) under a settable caption.
class CFileDirectoryDialog : public BoundDialog {
    Q_OBJECT
public:
    static constexpr int kIdInfo = 1018;

    explicit CFileDirectoryDialog(QWidget* parent = nullptr);

    QString m_strInfo;
    QString m_strTitle = QStringLiteral("SD Card File Info:");

    QPlainTextEdit* edit() const { return m_edit; }

protected:
    void onInitDialog() override;

private:
    QPlainTextEdit* m_edit;
};

} // namespace tavrel
