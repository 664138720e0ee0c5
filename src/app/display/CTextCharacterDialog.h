#pragma once

#include "FieldDialog.h"

class QComboBox;

// Position, character, font and options of Print Character.
class CTextCharacterDialog : public FieldDialog {
    Q_OBJECT
public:
    explicit CTextCharacterDialog(QWidget* parent = nullptr);

    QString m_strX;
    QString m_strY;
    QString m_strCharacter = QStringLiteral("R");
    int m_bColumnRow = 0;
    QComboBox* m_comboFont = nullptr;
    int m_nFont = 0; // index of the font size chosen: 0 "16x32", 1 "8x16"
    int m_bTransparent = 0;

protected:
    void onInitDialog() override;
    void onOk() override;
};
