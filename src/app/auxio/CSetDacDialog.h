#pragma once

#include "dialogs/BoundDialog.h"

namespace tavrel {

// "Set DAC Channel": the channel and the value's text (0 to 255 is a hint; the
// button refuses a value beyond it, see auxio/FieldLimits.h).
class CSetDacDialog : public BoundDialog {
    Q_OBJECT
public:
    static constexpr int kIdChannel0 = 1031, kIdChannel1 = 1032, kIdValue = 1018;

    explicit CSetDacDialog(QWidget* parent = nullptr);

    int m_nChannel = 0; // 0 the LED backlight, 1 spare
    QString m_strValue = QStringLiteral("0");
};

} // namespace tavrel
