#pragma once

#include "dialogs/BoundDialog.h"

class QComboBox;

namespace tavrel {

// "Set Pin Status": one free pin P16 to P23, its direction and its output
// state; m_nPin (16 to 23) is set when OK is pressed.
class CSetPinDialog : public BoundDialog {
    Q_OBJECT
public:
    static constexpr int kIdInput = 1031, kIdOutput = 1032, kIdLow = 1033, kIdHigh = 1038;
    static constexpr int kIdPin = 1037;

    explicit CSetPinDialog(QWidget* parent = nullptr);

    QComboBox* m_comboPin;
    int m_nDirection = 0; // 0 input, 1 output
    int m_nState = 0;     // 0 low, 1 high
    int m_nPin = 0;

protected:
    void onInitDialog() override;
    void onOk() override;
};

} // namespace tavrel
