/*
 * Lays out three rows of caption, edit and hint, and hands the base class the address of the
 * string member behind each edit.
 */
#include "CPlayToneDialog.h"

namespace tavrel {

CPlayToneDialog::CPlayToneDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("Play Tone"), 172, 184)
{
    // Captions sit 30 units apart, with edit and hint 12 lower: 18/30, 48/60, 78/90.
    addLabel(QStringLiteral("Frequency [Hz]:"), 6, 18, 80);
    addEdit(kIdFrequency, &m_strFrequency, 36, 30, 56);
    addLabel(QStringLiteral("40 to 40000"), 102, 30, 64);
    addLabel(QStringLiteral("Duration [ms]:"), 6, 48, 80);
    addEdit(kIdDuration, &m_strDuration, 36, 60, 56);
    addLabel(QStringLiteral("1000 = 1 second"), 102, 60, 64);
    addLabel(QStringLiteral("Attenuation:"), 6, 78, 80);
    addEdit(kIdAttenuation, &m_strAttenuation, 36, 90, 56);
    addLabel(QStringLiteral("0= loud, 8=soft"), 102, 90, 64);
    addOkCancel(66, 156, 120, 156, Cancel::Shown);
}

} // namespace tavrel
