#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QLineEdit;

// "Set DAC Channel": the channel and the value's text (0 to 255 is a hint only).
class CSetDacDialog : public QDialog {
    Q_OBJECT
public:
    explicit CSetDacDialog(QWidget* parent = nullptr);

    int exec() override;

    int m_nChannel = 0; // 0 the LED backlight, 1 spare
    QString m_strValue = QStringLiteral("0");

private:
    void onOK();

    QButtonGroup* m_groupChannel;
    QLineEdit* m_editValue;
};
