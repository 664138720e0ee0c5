/*
 * Offers the converter channels as radio buttons of one group tied to m_nChannel, with captions
 * from channelName.
 */
#include "CReadAdcDialog.h"

namespace tavrel {

CReadAdcDialog::CReadAdcDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("Read ADC Channel"), 168, 118)
{
    addGroupBox(QStringLiteral("Select Channel"), 6, 12, 144, 78);
    QButtonGroup* channel = addRadioGroup(&m_nChannel);
    const int ids[] = {kIdChannel0, kIdChannel1, kIdChannel2, kIdChannel3};
    // Rows are 12 units apart, so channel 3 sits at y = 60, inside the frame that ends at 90.
    for (int n = 0; n < 4; ++n)
        addRadio(channel, n, ids[n], channelName(n), 18, 24 + 12 * n);
    addOkCancel(36, 96, 90, 96, Cancel::Shown);
}

QString CReadAdcDialog::channelName(int channel)
{
    static const char* const names[] = {"CH0  Spare Channel", "CH1 Accelerometer X axis",
                                        "CH2 Accelerometer Y axis", "CH3 Accelerometer Z axis"};
    // A channel such as -1 or 4 gives a null string instead of reading outside the table.
    return channel >= 0 && channel < 4 ? QString::fromLatin1(names[channel]) : QString();
}

} // namespace tavrel
