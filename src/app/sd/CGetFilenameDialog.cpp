/*
 * Extends the file name dialog with two coordinate fields, 30 units taller (124 against 94) to
 * make room for them below the name.
 */
#include "sd/CGetFilenameDialog.h"

namespace tavrel {

CGetFilenameDialog::CGetFilenameDialog(QWidget* parent)
    : CGetFilename1(parent, QStringLiteral("Get Filename and Origin"), 124)
{
    addLabel(QStringLiteral("Display at:"), 7, 68, 60, 8);
    addLabel(QStringLiteral("X:"), 7, 83, 10, 8);
    addEdit(kIdX, &m_strX, 19, 80, 40, 14);
    addLabel(QStringLiteral("Y:"), 67, 83, 10, 8);
    addEdit(kIdY, &m_strY, 79, 80, 40, 14);
    addOkCancel(129, 103, 129, 7);
}

} // namespace tavrel
