#include "CReadAdcDialog.h"

namespace tavrel {

CReadAdcDialog::CReadAdcDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("Read ADC Channel"), 168, 118)
{
    addGroupBox(QStringLiteral("Select Channel"), 6, 12, 144, 78);
    QButtonGroup* channel = addRadioGroup(&m_nChannel);
    addRadio(channel, 0, kIdChannel0, QStringLiteral("CH0  Spare Channel"), 18, 24);
    addRadio(channel, 1, kIdChannel1, QStringLiteral("CH1 Accelerometer X axis"), 18, 36);
    addRadio(channel, 2, kIdChannel2, QStringLiteral("CH2 Accelerometer Y axis"), 18, 48);
    addRadio(channel, 3, kIdChannel3, QStringLiteral("CH3 Accelerometer Z axis"), 18, 60);
    addOkCancel(36, 96, 90, 96, Cancel::Shown);
}

} // namespace tavrel
