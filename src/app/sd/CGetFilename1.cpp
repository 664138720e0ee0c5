/*
 * Builds the file name dialog, with a protected constructor that lets derived dialogs reuse its
 * upper part and place their own buttons.
 */
#include "sd/CGetFilename1.h"

#include <QLineEdit>

namespace tavrel {

CGetFilename1::CGetFilename1(QWidget* parent)
    : CGetFilename1(parent, QStringLiteral("Get Filename"), 94)
{
    addOkCancel(129, 73, 129, 7);
}

CGetFilename1::CGetFilename1(QWidget* parent, const QString& caption, int height)
    : BoundDialog(parent, caption, 186, height)
{
    // Bound by address because callers set m_strPrompt after construction, before exec().
    m_prompt = addPrompt(kIdPrompt, &m_strPrompt, 7, 7, 150, 24);
    addLabel(QStringLiteral("Enter Filename (in DOS, 8.3 format):"), 7, 36, 150, 8);
    m_editFilename = addLimitedEdit(kIdFilename, &m_strFilename, kMaxNameChars, 7, 47, 96, 14);
    setFirstFocus(m_editFilename, true);
}

} // namespace tavrel
