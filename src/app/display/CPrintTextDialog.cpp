/*
 * Lays out the position, options, font list and text box, each bound to a member. The column, row
 * box only records how X and Y are meant; their texts are not converted here.
 */
#include "CPrintTextDialog.h"

#include "FontList.h"

namespace tavrel {

CPrintTextDialog::CPrintTextDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("Print Text"), 232, 138)
{
    addLabel(QStringLiteral("X:"), 12, 6, 10, 8);
    addEdit(kIdX, &m_strX, 24, 6);
    addLabel(QStringLiteral("Y:"), 12, 24, 10, 8);
    addEdit(kIdY, &m_strY, 24, 24);
    addCheck(kIdColumnRow, &m_bColumnRow, QStringLiteral("column, row"), 102, 0, 70, 10);
    addCheck(kIdTransparent, &m_bTransparent, QStringLiteral("Transparent"), 102, 12, 70, 10);
    addLabel(QStringLiteral("Font Size:"), 102, 31, 34, 8);
    // Bound by index, with null where a text member could go, so the order of fontSizes() decides
    // what m_nFont means.
    m_comboFont = addChoiceList(kIdFont, &m_nFont, nullptr, fontSizes(), 138, 31, 40, 12);
    addLabel(QStringLiteral("Text:"), 6, 48, 30, 8);
    addTextBox(kIdText, &m_strText, 12, 58, 210, 27);
    addLabel(QStringLiteral("If \"column, row\", then X and Y refer to column and row, else they "
                            "refer to pixel coordinates."),
             7, 90, 221, 24);
    addOkCancel(168, 120, 168, 138);
}

} // namespace tavrel
