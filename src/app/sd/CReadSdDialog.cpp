#include "sd/CReadSdDialog.h"

#include "DialogUnits.h"
#include "Validation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CReadSdDialog::CReadSdDialog(QWidget* parent) : QDialog(parent)
{
    setFont(DialogUnits::dialogFont());
    const DialogUnits du(this);
    setWindowTitle(QStringLiteral("Read bytes from SD Card"));
    setFixedSize(du.size(210, 70));

    du.place(new QLabel(QStringLiteral("Enter number of bytes to read from open file on SD card:"),
                        this),
             7, 7, 196, 8);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("1018"));
    du.place(m_edit, 7, 19, 50, 14);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    du.place(ok, 153, 49, 50, 14);
    connect(ok, &QPushButton::clicked, this, &CReadSdDialog::onOK);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    du.place(cancel, 97, 49, 50, 14);
    cancel->hide();
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CReadSdDialog::exec()
{
    m_edit->setText(QString::number(m_nBytes));
    m_edit->setFocus();
    m_edit->selectAll();
    return QDialog::exec();
}

void CReadSdDialog::onOK()
{
    const std::optional<int> bytes = Validation::intField(this, m_edit);
    if (!bytes)
        return;
    m_nBytes = *bytes;
    accept();
}
