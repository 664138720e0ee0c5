#pragma once

#include "dialogs/BoundDialog.h"

namespace tavrel {

// The three corners of Draw Triangle and its two options.
class CTriangleDialog : public BoundDialog {
    Q_OBJECT
public:
    static constexpr int kIdX1 = 1011, kIdY1 = 1012, kIdX2 = 1013, kIdY2 = 1014;
    static constexpr int kIdX3 = 1015, kIdY3 = 1016, kIdSolid = 1023, kIdFillBackground = 1024;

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

} // namespace tavrel
