#pragma once

#include "FieldDialog.h"

// Two corners of Draw Rectangle and its two options.
class CRectangleDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit CRectangleDialog(QWidget* parent = nullptr);

    QString m_strX1;
    QString m_strY1;
    QString m_strX2;
    QString m_strY2;
    int m_bFill = 0;
    int m_bFillBackground = 0;
};
