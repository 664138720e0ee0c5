#pragma once

#include <QDialog>

class QLineEdit;

// "Read bytes from SD Card": how many bytes to read from the card's open file.
class CReadSdDialog : public QDialog {
    Q_OBJECT
public:
    explicit CReadSdDialog(QWidget* parent = nullptr);

    int m_nBytes = 0;

    int exec() override;
    QLineEdit* countEdit() const { return m_edit; }

private:
    void onOK();

    QLineEdit* m_edit;
};
