#include "sd/CWriteSdDialog.h"

#include <QPlainTextEdit>

namespace tavrel {

CWriteSdDialog::CWriteSdDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("Write to SD Data Entry"), 260, 70)
{
    addLabel(QStringLiteral("Enter text to write to open file on SD card:"), 7, 7, 200, 8);
    // Enter presses OK; Ctrl+Enter starts a new line, which goes into the
    // file as carriage return and line feed. No length limit here: the check
    // at 255 characters comes after the dialog, with its own message.
    m_edit = addTextBox(kIdData, &m_strData, 7, 19, 246, 24);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFirstFocus(m_edit);
    addOkCancel(203, 49, 147, 49);
}

} // namespace tavrel
