#include "CReadAdcDialog.h"

#include "AuxioControls.h"
#include "DialogUnits.h"

#include <QButtonGroup>
#include <QRadioButton>

using namespace AuxioControls;

CReadAdcDialog::CReadAdcDialog(QWidget* parent) : QDialog(parent)
{
    setFont(DialogUnits::dialogFont());
    const DialogUnits du(this);
    setWindowTitle(QStringLiteral("Read ADC Channel"));
    setFixedSize(du.size(168, 118));

    groupBox(this, du, QStringLiteral("Select Channel"), 6, 12, 144, 78);
    m_groupChannel = new QButtonGroup(this);
    radio(this, du, m_groupChannel, 0, 1031, QStringLiteral("CH0  Spare Channel"), 18, 24);
    radio(this, du, m_groupChannel, 1, 1032, QStringLiteral("CH1 Accelerometer X axis"), 18, 36);
    radio(this, du, m_groupChannel, 2, 1033, QStringLiteral("CH2 Accelerometer Y axis"), 18, 48);
    radio(this, du, m_groupChannel, 3, 1034, QStringLiteral("CH3 Accelerometer Z axis"), 18, 60);
    okCancel(this, du, 36, 90, 96, [this] { onOK(); });
}

int CReadAdcDialog::exec()
{
    if (QAbstractButton* b = m_groupChannel->button(m_nChannel))
        b->setChecked(true);
    return QDialog::exec();
}

void CReadAdcDialog::onOK()
{
    m_nChannel = m_groupChannel->checkedId();
    accept();
}
