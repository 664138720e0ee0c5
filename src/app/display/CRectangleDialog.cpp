/*
 * Lays out two corner rows and two check boxes, bound to members. Nothing here orders the corners
 * or ties one check box to the other, so the reader of the members must handle every combination.
 */
#include "CRectangleDialog.h"

namespace tavrel {

CRectangleDialog::CRectangleDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("Enter Coordinates"), 161, 76)
{
    addPointFields(1, kIdX1, &m_strX1, kIdY1, &m_strY1, 6);
    addPointFields(2, kIdX2, &m_strX2, kIdY2, &m_strY2, 24);
    addCheck(kIdFill, &m_bFill, QStringLiteral("Fill Rectangle"), 6, 48, 90, 10);
    addCheck(kIdFillBackground, &m_bFillBackground, QStringLiteral("Fill with Background Color"), 6,
             60, 100, 10);
    addOkCancel(108, 60, 108, 78);
}

} // namespace tavrel
