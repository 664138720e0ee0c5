#include "sd/CWriteSdDialog.h"

#include "DialogTextEdit.h"
#include "DialogUnits.h"

#include <QLabel>
#include <QPushButton>

CWriteSdDialog::CWriteSdDialog(QWidget* parent) : QDialog(parent)
{
    setFont(DialogUnits::dialogFont());
    const DialogUnits du(this);
    setWindowTitle(QStringLiteral("Write to SD Data Entry"));
    setFixedSize(du.size(260, 70));

    du.place(new QLabel(QStringLiteral("Enter text to write to open file on SD card:"), this), 7, 7,
             200, 8);
    // Enter presses OK; Ctrl+Enter starts a new line, which goes into the
    // file as carriage return and line feed. No length limit here: the check
    // at 255 characters comes after the dialog, with its own message.
    m_edit = new DialogTextEdit(this);
    m_edit->setObjectName(QStringLiteral("1018"));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    du.place(m_edit, 7, 19, 246, 24);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    du.place(ok, 203, 49, 50, 14);
    connect(ok, &QPushButton::clicked, this, [this] {
        m_strData = m_edit->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        accept();
    });

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    du.place(cancel, 147, 49, 50, 14);
    cancel->hide();
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CWriteSdDialog::exec()
{
    m_edit->setPlainText(QString(m_strData).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_edit->setFocus();
    return QDialog::exec();
}
