/*
 * Builds a dialog with one integer field bound to m_nBytes, which the caller reads after the
 * dialog is accepted.
 */
#include "sd/CReadSdDialog.h"

#include <QLineEdit>

namespace tavrel {

CReadSdDialog::CReadSdDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("Read bytes from SD Card"), 210, 70)
{
    addLabel(QStringLiteral("Enter number of bytes to read from open file on SD card:"), 7, 7, 196,
             8);
    m_edit = addIntEdit(kIdCount, &m_nBytes, 7, 19, 50, 14);
    setFirstFocus(m_edit, true);
    addOkCancel(153, 49, 97, 49);
}

} // namespace tavrel
