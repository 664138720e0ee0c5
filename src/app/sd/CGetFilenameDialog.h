#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

// "Get Filename and Origin": a card file name (at most 12 characters) and the
// point X, Y at which to show it. X and Y are free texts.
class CGetFilenameDialog : public QDialog {
    Q_OBJECT
public:
    explicit CGetFilenameDialog(QWidget* parent = nullptr);

    QString m_strFilename;
    QString m_strPrompt;
    QString m_strX = QStringLiteral("0");
    QString m_strY = QStringLiteral("0");
    QLineEdit* m_editFilename;

    int exec() override;
    QLabel* promptLabel() const { return m_prompt; }

private:
    void onOK();

    QLabel* m_prompt;
    QLineEdit* m_editX;
    QLineEdit* m_editY;
};
