#pragma once

#include "dialogs/BoundDialog.h"

namespace tavrel {

// Position, character, font and options of Print Character.
class CTextCharacterDialog : public BoundDialog {
    Q_OBJECT
public:
    static constexpr int kIdX = 1011, kIdY = 1012, kIdCharacter = 1013, kIdColumnRow = 1023,
                         kIdTransparent = 1024, kIdFont = 1037;

    explicit CTextCharacterDialog(QWidget* parent = nullptr);

    QString m_strX;
    QString m_strY;
    QString m_strCharacter = QStringLiteral("R");
    int m_bColumnRow = 0;
    QComboBox* m_comboFont = nullptr;
    int m_nFont = 0; // index of the font size chosen: 0 "16x32", 1 "8x16"
    int m_bTransparent = 0;
};

} // namespace tavrel
