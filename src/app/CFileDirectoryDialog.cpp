#include "CFileDirectoryDialog.h"

#include <QPlainTextEdit>

CFileDirectoryDialog::CFileDirectoryDialog(QWidget* parent)
    : BoundDialog(parent, QStringLiteral("SD Card File Info:"), 263, 258)
{
    m_edit = addTextBox(kIdInfo, &m_strInfo, 19, 20, 215, 200);
    m_edit->setTabChangesFocus(false);
    addOkCancel(206, 237, 206, 24);
}

void CFileDirectoryDialog::onInitDialog()
{
    setWindowTitle(m_strTitle);
    m_edit->setFocus();
}
