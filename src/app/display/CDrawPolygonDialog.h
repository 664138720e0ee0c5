#pragma once

#include "FieldDialog.h"

class QComboBox;

// The seven vertices of Draw Polyline and how many of them are drawn.
class CDrawPolygonDialog : public FieldDialog {
    Q_OBJECT
public:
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

protected:
    void onInitDialog() override;
    void onOk() override;
};
