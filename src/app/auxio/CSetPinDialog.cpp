#include "CSetPinDialog.h"

#include "AuxioControls.h"
#include "DialogUnits.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

using namespace AuxioControls;

CSetPinDialog::CSetPinDialog(QWidget* parent) : QDialog(parent)
{
    setFont(DialogUnits::dialogFont());
    const DialogUnits du(this);
    setWindowTitle(QStringLiteral("Set Pin Status"));
    setFixedSize(du.size(244, 100));

    label(this, du,
          QStringLiteral("Set Pin I/O Direction and Output Value for a Free Pin (P16..P23)"), 6, 6,
          232, 16)
        ->setWordWrap(true);
    label(this, du, QStringLiteral("Pin#"), 6, 30, 22);
    m_comboPin = new QComboBox(this);
    m_comboPin->setObjectName(QStringLiteral("1037"));
    du.place(m_comboPin, 30, 30, 48, 12);

    groupBox(this, du, QStringLiteral("Pin Direction"), 84, 24, 78, 30);
    m_groupDirection = new QButtonGroup(this);
    radio(this, du, m_groupDirection, 0, 1031, QStringLiteral("Input"), 90, 36, 34, 10);
    radio(this, du, m_groupDirection, 1, 1032, QStringLiteral("Output"), 126, 36, 34, 10);
    groupBox(this, du, QStringLiteral("Output State"), 168, 24, 72, 30);
    m_groupState = new QButtonGroup(this);
    radio(this, du, m_groupState, 0, 1033, QStringLiteral("Low"), 174, 36, 28, 10);
    radio(this, du, m_groupState, 1, 1038, QStringLiteral("High"), 204, 36, 32, 10);

    label(this, du,
          QStringLiteral("Note that output state is only important if pin direction is output."), 6,
          60, 232, 16)
        ->setWordWrap(true);
    okCancel(this, du, 126, 180, 78, [this] { onOK(); });
}

int CSetPinDialog::exec()
{
    onInitDialog();
    return QDialog::exec();
}

void CSetPinDialog::onInitDialog()
{
    // A pick-only list kept sorted; the names sort in pin order.
    m_comboPin->clear();
    for (int pin = 16; pin <= 23; ++pin)
        m_comboPin->addItem(QStringLiteral("P%1").arg(pin));
    m_comboPin->model()->sort(0);
    m_comboPin->setCurrentIndex(0);
    if (QAbstractButton* b = m_groupDirection->button(m_nDirection))
        b->setChecked(true);
    if (QAbstractButton* b = m_groupState->button(m_nState))
        b->setChecked(true);
}

void CSetPinDialog::onOK()
{
    m_nPin = m_comboPin->currentIndex() + 16;
    m_nDirection = m_groupDirection->checkedId();
    m_nState = m_groupState->checkedId();
    accept();
}
