#include "CRectangleDialog.h"

CRectangleDialog::CRectangleDialog(QWidget* parent)
    : FieldDialog(parent, QStringLiteral("Enter Coordinates"), 161, 76)
{
    addLabel(QStringLiteral("X1:"), 6, 8, 12, 8);
    addEdit(1011, &m_strX1, 18, 6);
    addLabel(QStringLiteral("Y1:"), 60, 8, 12, 8);
    addEdit(1012, &m_strY1, 72, 6);
    addLabel(QStringLiteral("X2:"), 6, 26, 12, 8);
    addEdit(1013, &m_strX2, 18, 24);
    addLabel(QStringLiteral("Y2:"), 60, 26, 12, 8);
    addEdit(1014, &m_strY2, 72, 24);
    addCheck(1023, &m_bFill, QStringLiteral("Fill Rectangle"), 6, 48, 90, 10);
    addCheck(1024, &m_bFillBackground, QStringLiteral("Fill with Background Color"), 6, 60, 100,
             10);
    addOkCancel(108, 60);
}
