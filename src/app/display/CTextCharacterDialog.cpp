/*
 * Lays out the position, character, options and font list, each bound to a member that the print
 * handler reads after OK.
 */
#include "CTextCharacterDialog.h"

#include "FontList.h"

namespace tavrel {

CTextCharacterDialog::CTextCharacterDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("Text Character"), 166, 113)
{
    addLabel(QStringLiteral("X:"), 14, 7, 10, 8);
    addEdit(kIdX, &m_strX, 27, 7);
    addLabel(QStringLiteral("Y:"), 14, 25, 10, 8);
    addEdit(kIdY, &m_strY, 27, 26);
    addLabel(QStringLiteral("Character:"), 14, 47, 38, 8);
    // The field is narrow but sets no length limit here; the check that runs after OK decides
    // whether the text is acceptable.
    addEdit(kIdCharacter, &m_strCharacter, 55, 45, 17, 12);
    addCheck(kIdColumnRow, &m_bColumnRow, QStringLiteral("column, row"), 84, 7, 70, 10);
    addCheck(kIdTransparent, &m_bTransparent, QStringLiteral("Transparent"), 84, 18, 70, 10);
    addLabel(QStringLiteral("Font Size:"), 84, 36, 34, 8);
    // Stores the chosen index, not the label, so m_nFont follows the order of fontSizes().
    m_comboFont = addChoiceList(kIdFont, &m_nFont, nullptr, fontSizes(), 120, 36, 40, 12);
    addLabel(QStringLiteral("If \"column, row\", then X and Y refer to column and row, else they "
                            "refer to pixel coordinates"),
             7, 65, 149, 22);
    addOkCancel(106, 92, 106, 110);
}

} // namespace tavrel
