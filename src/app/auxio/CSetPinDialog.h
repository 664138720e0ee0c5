#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;

// "Set Pin Status": one free pin P16 to P23, its direction and its output
// state; m_nPin (16 to 23) is set when OK is pressed.
class CSetPinDialog : public QDialog {
    Q_OBJECT
public:
    explicit CSetPinDialog(QWidget* parent = nullptr);

    int exec() override;

    QComboBox* m_comboPin;
    int m_nDirection = 0; // 0 input, 1 output
    int m_nState = 0;     // 0 low, 1 high
    int m_nPin = 0;

private:
    void onInitDialog();
    void onOK();

    QButtonGroup* m_groupDirection;
    QButtonGroup* m_groupState;
};
