#include "CTriangleDialog.h"

CTriangleDialog::CTriangleDialog(QWidget* parent)
    : FieldDialog(parent, QStringLiteral("Draw Triangle"), 176, 94)
{
    QString* xs[] = {&m_strX1, &m_strX2, &m_strX3};
    QString* ys[] = {&m_strY1, &m_strY2, &m_strY3};
    for (int row = 0; row < 3; ++row) {
        const int y = 6 + 18 * row;
        const QString n = QString::number(row + 1);
        addLabel(QStringLiteral("X") + n + QLatin1Char(':'), 6, y + 2, 12, 8);
        addEdit(1011 + 2 * row, xs[row], 18, y);
        addLabel(QStringLiteral("Y") + n + QLatin1Char(':'), 60, y + 2, 12, 8);
        addEdit(1012 + 2 * row, ys[row], 72, y);
    }
    addCheck(1023, &m_bSolid, QStringLiteral("Solid Triangle"), 6, 66, 90, 10);
    addCheck(1024, &m_bFillBackground, QStringLiteral("Fill with Background Color"), 6, 78, 100,
             10);
    addOkCancel(120, 72);
}
