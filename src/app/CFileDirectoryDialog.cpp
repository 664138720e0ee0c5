#include "CFileDirectoryDialog.h"

#include <QFontDatabase>
#include <QPlainTextEdit>

namespace tavrel {

CFileDirectoryDialog::CFileDirectoryDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("SD Card File Info:"), 263, 258)
{
    // Listings line up in a fixed-pitch font; scroll bars show when the
    // text is longer or wider than the box.
    m_edit = addTextBox(kIdInfo, &m_strInfo, 19, 20, 215, 200);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    fixed.setPointSize(font().pointSize());
    m_edit->setFont(fixed);
    setFirstFocus(m_edit);
    addOkCancel(206, 237, 206, 24);
}

void CFileDirectoryDialog::onInitDialog()
{
    setWindowTitle(m_strTitle);
}

} // namespace tavrel
