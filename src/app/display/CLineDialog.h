#pragma once

#include "dialogs/BoundDialog.h"

namespace tavrel {

// The two points of Draw Line.
class CLineDialog : public BoundDialog {
    Q_OBJECT
public:
    static constexpr int kIdX1 = 1011, kIdY1 = 1012, kIdX2 = 1013, kIdY2 = 1014;

    explicit CLineDialog(QWidget* parent = nullptr);

    QString m_strX1;
    QString m_strY1;
    QString m_strX2;
    QString m_strY2;
};

} // namespace tavrel
