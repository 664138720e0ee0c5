/*
 * Lays out three corner rows, 18 dialog units apart, and two check boxes, all bound to members.
 * The corners keep the order they are entered in, and neither check box depends on the other here.
 */
#include "CTriangleDialog.h"

namespace tavrel {

CTriangleDialog::CTriangleDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("Draw Triangle"), 176, 94)
{
    addPointFields(1, kIdX1, &m_strX1, kIdY1, &m_strY1, 6);
    addPointFields(2, kIdX2, &m_strX2, kIdY2, &m_strY2, 24);
    addPointFields(3, kIdX3, &m_strX3, kIdY3, &m_strY3, 42);
    addCheck(kIdSolid, &m_bSolid, QStringLiteral("Solid Triangle"), 6, 66, 90, 10);
    addCheck(kIdFillBackground, &m_bFillBackground, QStringLiteral("Fill with Background Color"), 6,
             78, 100, 10);
    addOkCancel(120, 72, 120, 90);
}

} // namespace tavrel
