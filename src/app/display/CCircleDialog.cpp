/*
 * Lays out the circle's inputs and hands each one the address of the member it edits. The members'
 * defaults are set before the constructor body runs, so the radius text is already "3" when its
 * field is added.
 */
#include "CCircleDialog.h"

namespace tavrel {

CCircleDialog::CCircleDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("Draw Circle"), 169, 78)
{
    addLabel(QStringLiteral("X:"), 8, 8, 10, 8);
    addEdit(kIdX, &m_strX, 18, 6);
    addLabel(QStringLiteral("Y:"), 62, 8, 10, 8);
    addEdit(kIdY, &m_strY, 72, 6);
    addLabel(QStringLiteral("Radius:"), 30, 26, 28, 8);
    addEdit(kIdRadius, &m_strRadius, 60, 24);
    addCheck(kIdSolid, &m_bSolid, QStringLiteral("Solid Circle"), 4, 47, 90, 10);
    addCheck(kIdFillBackground, &m_bFillBackground, QStringLiteral("Fill with Background Color"), 4,
             59, 100, 10);
    addOkCancel(113, 58, 113, 76);
}

} // namespace tavrel
