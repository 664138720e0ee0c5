#pragma once

#include "FieldDialog.h"

// The three corners of Draw Triangle and its two options.
class CTriangleDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit CTriangleDialog(QWidget* parent = nullptr);

    QString m_strX1;
    QString m_strX2;
    QString m_strX3;
    QString m_strY1;
    QString m_strY2;
    QString m_strY3;
    int m_bSolid = 0;
    int m_bFillBackground = 0;
};
