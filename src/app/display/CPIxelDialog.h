#pragma once

#include "dialogs/BoundDialog.h"

namespace tavrel {

// The one point of Set Pixel and Read Pixel Color.
class CPIxelDialog : public BoundDialog {
    Q_OBJECT
public:
    static constexpr int kIdX = 1011, kIdY = 1012;

    explicit CPIxelDialog(QWidget* parent = nullptr);

    QString m_strX;
    QString m_strY;
};

} // namespace tavrel
