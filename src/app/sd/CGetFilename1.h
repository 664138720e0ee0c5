#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

// "Get Filename": a card file name (at most 12 characters) under a prompt
// line the caller sets.
class CGetFilename1 : public QDialog {
    Q_OBJECT
public:
    explicit CGetFilename1(QWidget* parent = nullptr);

    QString m_strPrompt;
    QString m_strFilename;
    QLineEdit* m_editFilename;

    int exec() override;
    QLabel* promptLabel() const { return m_prompt; }

private:
    void onOK();

    QLabel* m_prompt;
};
