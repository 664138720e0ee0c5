#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

// The text viewer: shows a longer text from the module (directory listing,
// file bytes, identity text) under a settable caption.
class CFileDirectoryDialog : public QDialog {
    Q_OBJECT
public:
    explicit CFileDirectoryDialog(QWidget* parent = nullptr);

    QString m_strInfo;
    QString m_strTitle = QStringLiteral("SD Card File Info:");

    int exec() override;
    QPlainTextEdit* edit() const { return m_edit; }

private:
    QPlainTextEdit* m_edit;
};
