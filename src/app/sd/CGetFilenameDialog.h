#pragma once

#include "sd/CGetFilename1.h"

namespace tavrel {

// "Get Filename and Origin": a card file name (at most 12 characters) and the
// point X, Y at which to show it. X and Y are free texts.
class CGetFilenameDialog : public CGetFilename1 {
    Q_OBJECT
public:
    static constexpr int kIdX = 1011, kIdY = 1012;

    explicit CGetFilenameDialog(QWidget* parent = nullptr);

    QString m_strX = QStringLiteral("0");
    QString m_strY = QStringLiteral("0");
};

} // namespace tavrel
