#include "CTextCharacterDialog.h"

#include "FontList.h"

#include <QComboBox>

CTextCharacterDialog::CTextCharacterDialog(QWidget* parent)
    : FieldDialog(parent, QStringLiteral("Text Character"), 166, 113)
{
    addLabel(QStringLiteral("X:"), 14, 7, 10, 8);
    addEdit(1011, &m_strX, 27, 7);
    addLabel(QStringLiteral("Y:"), 14, 25, 10, 8);
    addEdit(1012, &m_strY, 27, 26);
    addLabel(QStringLiteral("Character:"), 14, 47, 38, 8);
    addEdit(1013, &m_strCharacter, 55, 45, 17, 12);
    addCheck(1023, &m_bColumnRow, QStringLiteral("column, row"), 84, 7, 70, 10);
    addCheck(1024, &m_bTransparent, QStringLiteral("Transparent"), 84, 18, 70, 10);
    addLabel(QStringLiteral("Font Size:"), 84, 36, 34, 8);
    m_comboFont = addList(1037, 120, 36, 40, 12);
    addLabel(QStringLiteral("If \"column, row\", then X and Y refer to column and row, else they "
                            "refer to pixel coordinates"),
             7, 65, 149, 22);
    addOkCancel(106, 92);
}

void CTextCharacterDialog::onInitDialog()
{
    fillFontList(m_comboFont);
}

void CTextCharacterDialog::onOk()
{
    m_nFont = m_comboFont->currentIndex();
}
