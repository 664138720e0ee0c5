#include "sd/CGetFilename1.h"

#include "DialogUnits.h"
#include "Validation.h"
#include "sd/SdNameField.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CGetFilename1::CGetFilename1(QWidget* parent) : QDialog(parent)
{
    setFont(DialogUnits::dialogFont());
    const DialogUnits du(this);
    setWindowTitle(QStringLiteral("Get Filename"));
    setFixedSize(du.size(186, 94));

    m_prompt = new QLabel(this);
    m_prompt->setObjectName(QStringLiteral("1043"));
    m_prompt->setWordWrap(true);
    m_prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    du.place(m_prompt, 7, 7, 150, 24);

    du.place(new QLabel(QStringLiteral("Enter Filename (in DOS, 8.3 format):"), this), 7, 36, 150,
             8);
    m_editFilename = SdNameField::create(this);
    du.place(m_editFilename, 7, 47, 96, 14);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    du.place(ok, 129, 73, 50, 14);
    connect(ok, &QPushButton::clicked, this, &CGetFilename1::onOK);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    du.place(cancel, 129, 7, 50, 14);
    cancel->hide();
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CGetFilename1::exec()
{
    m_prompt->setText(m_strPrompt);
    m_editFilename->setText(m_strFilename);
    m_editFilename->setFocus();
    return QDialog::exec();
}

void CGetFilename1::onOK()
{
    if (!Validation::maxChars(this, m_editFilename, SdNameField::kMaxChars))
        return;
    m_strFilename = m_editFilename->text();
    accept();
}
