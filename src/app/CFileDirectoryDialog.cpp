#include "CFileDirectoryDialog.h"

#include "DialogTextEdit.h"
#include "DialogUnits.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>

CFileDirectoryDialog::CFileDirectoryDialog(QWidget* parent) : QDialog(parent)
{
    setFont(DialogUnits::dialogFont());
    const DialogUnits du(this);
    setWindowTitle(m_strTitle);
    setFixedSize(du.size(263, 258));

    // Listings line up in a fixed-pitch font; scroll bars show when the
    // text is longer or wider than the box.
    m_edit = new DialogTextEdit(this);
    m_edit->setObjectName(QStringLiteral("1018"));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    fixed.setPointSize(font().pointSize());
    m_edit->setFont(fixed);
    du.place(m_edit, 19, 20, 215, 200);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    du.place(ok, 206, 237, 50, 14);
    connect(ok, &QPushButton::clicked, this, [this] {
        m_strInfo = m_edit->toPlainText();
        accept();
    });

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    du.place(cancel, 206, 24, 50, 14);
    cancel->hide();
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CFileDirectoryDialog::exec()
{
    // Each carriage return and line feed pair is one line break.
    QString text = m_strInfo;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_edit->setPlainText(text);
    setWindowTitle(m_strTitle);
    m_edit->setFocus();
    return QDialog::exec();
}
