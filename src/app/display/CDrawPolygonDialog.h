#pragma once

#include "dialogs/BoundDialog.h"

class QComboBox;

namespace tavrel {

// The seven vertices of Draw Polyline and how many of them are drawn.
class CDrawPolygonDialog : public BoundDialog {
    Q_OBJECT
public:
    // Vertex 1 is 1011 and 1012; vertices 2 to 7 run from 1023 and 1024 on.
    static constexpr int kIdX1 = 1011, kIdY1 = 1012, kIdX2 = 1023, kIdVertices = 1037;
    static constexpr int idX(int i) { return i == 1 ? kIdX1 : kIdX2 + 2 * (i - 2); }
    static constexpr int idY(int i) { return idX(i) + 1; }

    explicit CDrawPolygonDialog(QWidget* parent = nullptr);

    QComboBox* m_comboVertices = nullptr;
    QString m_strX1;
    QString m_strY1;
    QString m_strX2;
    QString m_strX3;
    QString m_strX4;
    QString m_strX5;
    QString m_strX6;
    QString m_strX7;
    QString m_strY2;
    QString m_strY3;
    QString m_strY4;
    QString m_strY5;
    QString m_strY6;
    QString m_strY7;
    QString m_strVertices; // the text of the vertex list after OK

    // Vertex i (1 to 7) as its two members.
    QString& x(int i);
    QString& y(int i);
};

} // namespace tavrel
