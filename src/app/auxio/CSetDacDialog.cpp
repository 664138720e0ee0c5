#include "CSetDacDialog.h"

#include "AuxioControls.h"
#include "DialogUnits.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>

using namespace AuxioControls;

CSetDacDialog::CSetDacDialog(QWidget* parent) : QDialog(parent)
{
    setFont(DialogUnits::dialogFont());
    const DialogUnits du(this);
    setWindowTitle(QStringLiteral("Set DAC Channel"));
    setFixedSize(du.size(166, 160));

    groupBox(this, du, QStringLiteral("Select Channel"), 6, 12, 144, 48);
    m_groupChannel = new QButtonGroup(this);
    radio(this, du, m_groupChannel, 0, 1031, QStringLiteral("CH0  LED Backlight Control"), 18, 24);
    radio(this, du, m_groupChannel, 1, 1032, QStringLiteral("CH1 Spare Channel"), 18, 42);
    label(this, du, QStringLiteral("Value:"), 6, 66, 40);
    m_editValue = edit(this, du, 1018, 24, 78, 66);
    label(this, du, QStringLiteral("Value can be 0 to 255 for 8-bit DAC"), 24, 96, 136);
    okCancel(this, du, 54, 108, 138, [this] { onOK(); });
}

int CSetDacDialog::exec()
{
    if (QAbstractButton* b = m_groupChannel->button(m_nChannel))
        b->setChecked(true);
    m_editValue->setText(m_strValue);
    return QDialog::exec();
}

void CSetDacDialog::onOK()
{
    m_nChannel = m_groupChannel->checkedId();
    m_strValue = m_editValue->text();
    accept();
}
