#include "CPlayToneDialog.h"

#include "AuxioControls.h"
#include "DialogUnits.h"

#include <QLineEdit>

using namespace AuxioControls;

CPlayToneDialog::CPlayToneDialog(QWidget* parent) : QDialog(parent)
{
    setFont(DialogUnits::dialogFont());
    const DialogUnits du(this);
    setWindowTitle(QStringLiteral("Play Tone"));
    setFixedSize(du.size(172, 184));

    label(this, du, QStringLiteral("Frequency [Hz]:"), 6, 18, 80);
    m_editFrequency = edit(this, du, 1018, 36, 30, 56);
    label(this, du, QStringLiteral("40 to 40000"), 102, 30, 64);
    label(this, du, QStringLiteral("Duration [ms]:"), 6, 48, 80);
    m_editDuration = edit(this, du, 1019, 36, 60, 56);
    label(this, du, QStringLiteral("1000 = 1 second"), 102, 60, 64);
    label(this, du, QStringLiteral("Attenuation:"), 6, 78, 80);
    m_editAttenuation = edit(this, du, 1020, 36, 90, 56);
    label(this, du, QStringLiteral("0= loud, 8=soft"), 102, 90, 64);
    okCancel(this, du, 66, 120, 156, [this] { onOK(); });
}

int CPlayToneDialog::exec()
{
    m_editFrequency->setText(m_strFrequency);
    m_editDuration->setText(m_strDuration);
    m_editAttenuation->setText(m_strAttenuation);
    return QDialog::exec();
}

void CPlayToneDialog::onOK()
{
    m_strFrequency = m_editFrequency->text();
    m_strDuration = m_editDuration->text();
    m_strAttenuation = m_editAttenuation->text();
    accept();
}
