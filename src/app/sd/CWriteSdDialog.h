#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

// "Write to SD Data Entry": the text to write into the card's open file.
class CWriteSdDialog : public QDialog {
    Q_OBJECT
public:
    explicit CWriteSdDialog(QWidget* parent = nullptr);

    QString m_strData;

    int exec() override;
    QPlainTextEdit* dataEdit() const { return m_edit; }

private:
    QPlainTextEdit* m_edit;
};
