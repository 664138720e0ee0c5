#include "CPIxelDialog.h"

CPIxelDialog::CPIxelDialog(QWidget* parent)
    : FieldDialog(parent, QStringLiteral("Enter Pixel Coordinates"), 140, 65)
{
    addLabel(QStringLiteral("X:"), 14, 7, 10, 8);
    addEdit(1011, &m_strX, 27, 7);
    addLabel(QStringLiteral("Y:"), 14, 25, 10, 8);
    addEdit(1012, &m_strY, 27, 26);
    addOkCancel(83, 44);
}
