#pragma once

#include "dialogs/BoundDialog.h"

namespace tavrel {

// Two corners of Draw Rectangle and its two options.
class CRectangleDialog : public BoundDialog {
    Q_OBJECT
public:
    static constexpr int kIdX1 = 1011, kIdY1 = 1012, kIdX2 = 1013, kIdY2 = 1014;
    static constexpr int kIdFill = 1023, kIdFillBackground = 1024;

    explicit CRectangleDialog(QWidget* parent = nullptr);

    QString m_strX1;
    QString m_strY1;
    QString m_strX2;
    QString m_strY2;
    int m_bFill = 0;
    int m_bFillBackground = 0;
};

} // namespace tavrel
