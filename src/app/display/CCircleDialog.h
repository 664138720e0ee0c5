/*
 * Holds the circle's coordinates and radius as typed text, so turning them into numbers and
 * checking them is left to the code that reads them.
 */
#pragma once

#include "dialogs/BoundDialog.h"

namespace tavrel {

// Centre, radius and options of Draw Circle.
class CCircleDialog : public BoundDialog {
    Q_OBJECT
public:
    static constexpr int kIdX = 1011, kIdY = 1012, kIdRadius = 1014;
    static constexpr int kIdSolid = 1023, kIdFillBackground = 1024;

    explicit CCircleDialog(QWidget* parent = nullptr);

    QString m_strX;
    QString m_strY;
    QString m_strRadius = QStringLiteral("3");
    int m_bSolid = 0;
    int m_bFillBackground = 0;
};

} // namespace tavrel
