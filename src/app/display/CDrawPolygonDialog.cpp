#include "CDrawPolygonDialog.h"

#include <QComboBox>

CDrawPolygonDialog::CDrawPolygonDialog(QWidget* parent)
    : FieldDialog(parent, QStringLiteral("Draw Polygon"), 154, 166)
{
    for (int i = 1; i <= 7; ++i) {
        const int y = 6 + 18 * (i - 1);
        const QString n = QString::number(i);
        // Vertex 1 is 1011 and 1012; vertices 2 to 7 run from 1023 and 1024 on.
        const int xId = i == 1 ? 1011 : 1023 + 2 * (i - 2);
        addLabel(QStringLiteral("X") + n + QLatin1Char(':'), 6, y + 2, 12, 8);
        addEdit(xId, &x(i), 18, y);
        addLabel(QStringLiteral("Y") + n + QLatin1Char(':'), 60, y + 2, 12, 8);
        addEdit(xId + 1, &this->y(i), 72, y);
    }
    addLabel(QStringLiteral("# Vertices:"), 6, 132, 40, 8);
    m_comboVertices = addList(1037, 30, 144, 36, 12);
    addOkCancel(84, 144);
}

QString& CDrawPolygonDialog::x(int i)
{
    QString* const xs[] = {&m_strX1, &m_strX2, &m_strX3, &m_strX4, &m_strX5, &m_strX6, &m_strX7};
    return *xs[i < 1 ? 0 : i > 7 ? 6 : i - 1];
}

QString& CDrawPolygonDialog::y(int i)
{
    QString* const ys[] = {&m_strY1, &m_strY2, &m_strY3, &m_strY4, &m_strY5, &m_strY6, &m_strY7};
    return *ys[i < 1 ? 0 : i > 7 ? 6 : i - 1];
}

void CDrawPolygonDialog::onInitDialog()
{
    m_comboVertices->clear();
    m_comboVertices->addItems({QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                               QStringLiteral("6"), QStringLiteral("7")});
    m_comboVertices->setCurrentIndex(0);
}

void CDrawPolygonDialog::onOk()
{
    m_strVertices = m_comboVertices->currentText();
}
