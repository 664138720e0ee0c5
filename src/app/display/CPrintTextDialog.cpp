#include "CPrintTextDialog.h"

#include "FontList.h"

#include <QComboBox>

CPrintTextDialog::CPrintTextDialog(QWidget* parent)
    : FieldDialog(parent, QStringLiteral("Print Text"), 232, 138)
{
    addLabel(QStringLiteral("X:"), 12, 6, 10, 8);
    addEdit(1011, &m_strX, 24, 6);
    addLabel(QStringLiteral("Y:"), 12, 24, 10, 8);
    addEdit(1012, &m_strY, 24, 24);
    addCheck(1023, &m_bColumnRow, QStringLiteral("column, row"), 102, 0, 70, 10);
    addCheck(1024, &m_bTransparent, QStringLiteral("Transparent"), 102, 12, 70, 10);
    addLabel(QStringLiteral("Font Size:"), 102, 31, 34, 8);
    m_comboFont = addList(1037, 138, 31, 40, 12);
    addLabel(QStringLiteral("Text:"), 6, 48, 30, 8);
    addTextBox(1013, &m_strText, 12, 58, 210, 27);
    addLabel(QStringLiteral("If \"column, row\", then X and Y refer to column and row, else they "
                            "refer to pixel coordinates."),
             7, 90, 221, 24);
    addOkCancel(168, 120);
}

void CPrintTextDialog::onInitDialog()
{
    fillFontList(m_comboFont);
}

void CPrintTextDialog::onOk()
{
    m_nFont = m_comboFont->currentIndex();
}
