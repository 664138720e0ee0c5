#pragma once

#include <QDialog>

class QButtonGroup;

// "Read ADC Channel": one of the four converter channels.
class CReadAdcDialog : public QDialog {
    Q_OBJECT
public:
    explicit CReadAdcDialog(QWidget* parent = nullptr);

    int exec() override;

    int m_nChannel = 0; // 0 spare, 1 to 3 the accelerometer's X, Y and Z axes

private:
    void onOK();

    QButtonGroup* m_groupChannel;
};
