#pragma once

#include "dialogs/BoundDialog.h"

namespace tavrel {

// "Play Tone": frequency, duration and attenuation as typed; the ranges beside
// the fields are hints, the dialog checks nothing. (The button refuses a
// value its packet field cannot carry: see auxio/FieldLimits.h.)
class CPlayToneDialog : public BoundDialog {
    Q_OBJECT
public:
    static constexpr int kIdFrequency = 1018, kIdDuration = 1019, kIdAttenuation = 1020;

    explicit CPlayToneDialog(QWidget* parent = nullptr);

    QString m_strFrequency = QStringLiteral("440");
    QString m_strDuration = QStringLiteral("500");
    QString m_strAttenuation = QStringLiteral("3");
};

} // namespace tavrel
