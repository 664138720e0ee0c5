#include "sd/CWriteSdDialog.h"

#include <QLineEdit>

CWriteSdDialog::CWriteSdDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("Write to SD Data Entry"), 260, 70)
{
    addLabel(QStringLiteral("Enter text to write to open file on SD card:"), 7, 7, 200, 8);
    m_edit = addEdit(kIdData, &m_strData, 7, 19, 246, 14);
    // The check at 255 characters comes after the dialog, with its own message.
    m_edit->setMaxLength(32767);
    setFirstFocus(m_edit);
    addOkCancel(203, 49, 147, 49);
}
