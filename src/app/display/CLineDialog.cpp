/*
 * Lays out two rows of point fields, 18 dialog units apart, bound to the four coordinate texts.
 */
#include "CLineDialog.h"

namespace tavrel {

CLineDialog::CLineDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("Enter Coordinates"), 161, 76)
{
    addPointFields(1, kIdX1, &m_strX1, kIdY1, &m_strY1, 6);
    addPointFields(2, kIdX2, &m_strX2, kIdY2, &m_strY2, 24);
    addOkCancel(108, 54, 108, 72);
}

} // namespace tavrel
