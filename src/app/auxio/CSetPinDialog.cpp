/*
 * Lets the operator choose a pin, its direction and its output state. The constructor only creates
 * the pin list; onInitDialog fills it and selects the first entry, and onOk turns the selected
 * position back into a pin number.
 */
#include "CSetPinDialog.h"

#include <QComboBox>

namespace tavrel {

CSetPinDialog::CSetPinDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("Set Pin Status"), 244, 100)
{
    addLabel(QStringLiteral("Set Pin I/O Direction and Output Value for a Free Pin (P16..P23)"), 6,
             6, 232, 16);
    addLabel(QStringLiteral("Pin#"), 6, 30, 22);
    m_comboPin = addList(kIdPin, 30, 30, 48, 12);

    addGroupBox(QStringLiteral("Pin Direction"), 84, 24, 78, 30);
    // Direction and state need a group each, or choosing Low could clear Output.
    QButtonGroup* direction = addRadioGroup(&m_nDirection);
    addRadio(direction, 0, kIdInput, QStringLiteral("Input"), 90, 36, 34, 10);
    addRadio(direction, 1, kIdOutput, QStringLiteral("Output"), 126, 36, 34, 10);
    addGroupBox(QStringLiteral("Output State"), 168, 24, 72, 30);
    QButtonGroup* state = addRadioGroup(&m_nState);
    addRadio(state, 0, kIdLow, QStringLiteral("Low"), 174, 36, 28, 10);
    addRadio(state, 1, kIdHigh, QStringLiteral("High"), 204, 36, 32, 10);

    addLabel(QStringLiteral("Note that output state is only important if pin direction is output."),
             6, 60, 232, 16);
    addOkCancel(126, 78, 180, 78, Cancel::Shown);
}

void CSetPinDialog::onInitDialog()
{
    // A pick-only list kept sorted; the names sort in pin order.
    m_comboPin->clear();
    for (int pin = 16; pin <= 23; ++pin)
        m_comboPin->addItem(QStringLiteral("P%1").arg(pin));
    // Text order matches number order only because every name has two digits; P8 would sort last
    // and upset onOk.
    m_comboPin->model()->sort(0);
    m_comboPin->setCurrentIndex(0);
}

void CSetPinDialog::onOk()
{
    // Position 0 is P16, so position 5 gives 21.
    m_nPin = m_comboPin->currentIndex() + 16;
}

} // namespace tavrel
