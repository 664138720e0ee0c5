#pragma once

#include "dialogs/BoundDialog.h"

namespace tavrel {

// "Read ADC Channel": one of the four converter channels.
class CReadAdcDialog : public BoundDialog {
    Q_OBJECT
public:
    static constexpr int kIdChannel0 = 1031, kIdChannel1 = 1032, kIdChannel2 = 1033,
                         kIdChannel3 = 1034;

    explicit CReadAdcDialog(QWidget* parent = nullptr);

    // "CH0  Spare Channel" to "CH3 Accelerometer Z axis": the channels' names
    // wherever the console shows them.
    static QString channelName(int channel);

    int m_nChannel = 0; // 0 spare, 1 to 3 the accelerometer's X, Y and Z axes
};

} // namespace tavrel
