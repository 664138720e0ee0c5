#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// "Write to SD Data Entry": the text to write into the card's open file.
class CWriteSdDialog : public QDialog {
    Q_OBJECT
public:
    explicit CWriteSdDialog(QWidget* parent = nullptr);

    QString m_strData;

    int exec() override;
    QLineEdit* dataEdit() const { return m_edit; }

private:
    QLineEdit* m_edit;
};
