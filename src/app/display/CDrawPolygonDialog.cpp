/*
 * Lays out seven vertex rows and a vertex count list, all bound to members. All seven rows are
 * present whatever count is chosen.
 */
#include "CDrawPolygonDialog.h"

namespace tavrel {

CDrawPolygonDialog::CDrawPolygonDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("Draw Polygon"), 154, 166)
{
    // Rows stand 18 units apart, from 6 for vertex 1 to 114 for vertex 7, whose ids are 1033 and
    // 1034.
    for (int i = 1; i <= 7; ++i)
        addPointFields(i, idX(i), &x(i), idY(i), &y(i), 6 + 18 * (i - 1));
    addLabel(QStringLiteral("# Vertices:"), 6, 132, 40, 8);
    m_comboVertices = addChoiceList(kIdVertices, nullptr, &m_strVertices,
                                    {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                     QStringLiteral("6"), QStringLiteral("7")},
                                    30, 144, 36, 12);
    addOkCancel(84, 144, 84, 162);
}

QString& CDrawPolygonDialog::x(int i)
{
    QString* const xs[] = {&m_strX1, &m_strX2, &m_strX3, &m_strX4, &m_strX5, &m_strX6, &m_strX7};
    // Out-of-range numbers are clamped, so 0 gives vertex 1 and 9 gives vertex 7.
    return *xs[i < 1 ? 0 : i > 7 ? 6 : i - 1];
}

QString& CDrawPolygonDialog::y(int i)
{
    QString* const ys[] = {&m_strY1, &m_strY2, &m_strY3, &m_strY4, &m_strY5, &m_strY6, &m_strY7};
    return *ys[i < 1 ? 0 : i > 7 ? 6 : i - 1];
}

} // namespace tavrel
