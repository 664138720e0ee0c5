#pragma once

#include "dialogs/BoundDialog.h"

class QComboBox;

namespace tavrel {

// Position, text, font and options of Print Text String.
class CPrintTextDialog : public BoundDialog {
    Q_OBJECT
public:
    static constexpr int kIdX = 1011, kIdY = 1012, kIdText = 1013;
    static constexpr int kIdColumnRow = 1023, kIdTransparent = 1024, kIdFont = 1037;

    explicit CPrintTextDialog(QWidget* parent = nullptr);

    QString m_strX;
    QString m_strY;
    int m_bColumnRow = 0;
    QString m_strText = QStringLiteral("Enter Text Here.");
    int m_bTransparent = 0;
    QComboBox* m_comboFont = nullptr;
    int m_nFont = 0; // index of the font size chosen: 0 "16x32", 1 "8x16"
};

} // namespace tavrel
