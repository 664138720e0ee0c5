#include "CFileDirectoryDialog.h"

#include "DialogUnits.h"

#include <QPlainTextEdit>
#include <QPushButton>

CFileDirectoryDialog::CFileDirectoryDialog(QWidget* parent) : QDialog(parent)
{
    setFont(DialogUnits::dialogFont());
    const DialogUnits du(this);
    setWindowTitle(m_strTitle);
    setFixedSize(du.size(263, 258));

    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("1018"));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
