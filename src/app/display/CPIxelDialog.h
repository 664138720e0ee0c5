#pragma once

#include "FieldDialog.h"

// The one point of Set Pixel and Read Pixel Color.
class CPIxelDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit CPIxelDialog(QWidget* parent = nullptr);

    QString m_strX;
    QString m_strY;
};
