#include "sd/CGetFilenameDialog.h"

#include "DialogUnits.h"
#include "Validation.h"
#include "sd/SdNameField.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit* coordinateField(QWidget* parent, int id)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    return edit;
}

} // namespace

CGetFilenameDialog::CGetFilenameDialog(QWidget* parent) : QDialog(parent)
{
    setFont(DialogUnits::dialogFont());
    const DialogUnits du(this);
    setWindowTitle(QStringLiteral("Get Filename and Origin"));
    setFixedSize(du.size(186, 124));

    m_prompt = new QLabel(this);
    m_prompt->setObjectName(QStringLiteral("1043"));
    m_prompt->setWordWrap(true);
    m_prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    du.place(m_prompt, 7, 7, 150, 24);

    du.place(new QLabel(QStringLiteral("Enter Filename (in DOS, 8.3 format):"), this), 7, 36, 150,
             8);
    m_editFilename = SdNameField::create(this);
    du.place(m_editFilename, 7, 47, 96, 14);

    du.place(new QLabel(QStringLiteral("Display at:"), this), 7, 68, 60, 8);
    du.place(new QLabel(QStringLiteral("X:"), this), 7, 83, 10, 8);
    m_editX = coordinateField(this, 1011);
    du.place(m_editX, 19, 80, 40, 14);
    du.place(new QLabel(QStringLiteral("Y:"), this), 67, 83, 10, 8);
    m_editY = coordinateField(this, 1012);
    du.place(m_editY, 79, 80, 40, 14);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    du.place(ok, 129, 103, 50, 14);
    connect(ok, &QPushButton::clicked, this, &CGetFilenameDialog::onOK);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    du.place(cancel, 129, 7, 50, 14);
    cancel->hide();
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(m_editFilename, m_editX);
    setTabOrder(m_editX, m_editY);
    setTabOrder(m_editY, ok);
}

int CGetFilenameDialog::exec()
{
    m_prompt->setText(m_strPrompt);
    m_editFilename->setText(m_strFilename);
    m_editX->setText(m_strX);
    m_editY->setText(m_strY);
    m_editFilename->setFocus();
    return QDialog::exec();
}

void CGetFilenameDialog::onOK()
{
    if (!Validation::maxChars(this, m_editFilename, SdNameField::kMaxChars))
        return;
    m_strFilename = m_editFilename->text();
    m_strX = m_editX->text();
    m_strY = m_editY->text();
    accept();
}
