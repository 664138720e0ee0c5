#include "dialogs/CFileDirectoryDialog.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>

namespace tavrel {

namespace {

// The system's fixed-pitch font; where the system names none that is at hand
// (a font folder without its usual fonts), the first fixed-pitch one found.
QFont fixedPitchFont(int pointSize)
{
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    fixed.setPointSize(pointSize);
    if (QFontInfo(fixed).fixedPitch())
        return fixed;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isFixedPitch(family)) {
            fixed.setFamily(family);
            break;
        }
    }
    return fixed;
}

} // namespace

CFileDirectoryDialog::CFileDirectoryDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("SD Card File Info:"), 263, 258)
{
    // Listings line up in a fixed-pitch font; scroll bars show when the
    // text is longer or wider than the box.
    m_edit = addTextBox(kIdInfo, &m_strInfo, 19, 20, 215, 200);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_edit->setFont(fixedPitchFont(font().pointSize()));
    setFirstFocus(m_edit);
    addOkCancel(206, 237, 206, 24);
}

void CFileDirectoryDialog::onInitDialog()
{
    setWindowTitle(m_strTitle);
}

} // namespace tavrel
