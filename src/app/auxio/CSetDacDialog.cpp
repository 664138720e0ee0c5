/*
 * Collects a channel by radio button and a value as plain text, each tied to a member by address;
 * the range is left to the button's handler.
 */
#include "CSetDacDialog.h"

namespace tavrel {

CSetDacDialog::CSetDacDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("Set DAC Channel"), 166, 160)
{
    addGroupBox(QStringLiteral("Select Channel"), 6, 12, 144, 48);
    QButtonGroup* channel = addRadioGroup(&m_nChannel);
    // The index 0 or 1 is the channel number, not the control id.
    addRadio(channel, 0, kIdChannel0, QStringLiteral("CH0  LED Backlight Control"), 18, 24);
    addRadio(channel, 1, kIdChannel1, QStringLiteral("CH1 Spare Channel"), 18, 42);
    addLabel(QStringLiteral("Value:"), 6, 66, 40);
    addEdit(kIdValue, &m_strValue, 24, 78, 66);
    addLabel(QStringLiteral("Value can be 0 to 255 for 8-bit DAC"), 24, 96, 136);
    addOkCancel(54, 138, 108, 138, Cancel::Shown);
}

} // namespace tavrel
