/*
 * Lays out one X and one Y field, bound to the texts that askPoints fills beforehand and reads
 * after OK.
 */
#include "CPIxelDialog.h"

namespace tavrel {

CPIxelDialog::CPIxelDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("Enter Pixel Coordinates"), 140, 65)
{
    addLabel(QStringLiteral("X:"), 14, 7, 10, 8);
    addEdit(kIdX, &m_strX, 27, 7);
    addLabel(QStringLiteral("Y:"), 14, 25, 10, 8);
    addEdit(kIdY, &m_strY, 27, 26);
    addOkCancel(83, 44, 83, 62);
}

} // namespace tavrel
