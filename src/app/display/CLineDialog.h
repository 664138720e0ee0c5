#pragma once

#include "FieldDialog.h"

// The two points of Draw Line.
class CLineDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit CLineDialog(QWidget* parent = nullptr);

    QString m_strX1;
    QString m_strY1;
    QString m_strX2;
    QString m_strY2;
};
