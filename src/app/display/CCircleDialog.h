#pragma once

#include "FieldDialog.h"

// Centre, radius and options of Draw Circle.
class CCircleDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit CCircleDialog(QWidget* parent = nullptr);

    QString m_strX;
    QString m_strY;
    QString m_strRadius = QStringLiteral("3");
    int m_bSolid = 0;
    int m_bFillBackground = 0;
};
