/*
 * Lets the operator choose a port name and a baud rate. The constructor builds both boxes; exec()
 * loads them from m_strPort and m_strBaud, so the caller sets those strings first, and onOK()
 * writes the boxes back into them. Cancel leaves both strings as they were.
 */
#include "CComPortSettingsDialog.h"

#include "DialogUnits.h"
#include "PortList.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

const QStringList& CComPortSettingsDialog::baudItems()
{
    static const QStringList items = {QStringLiteral("115200"), QStringLiteral("57600"),
                                      QStringLiteral("38400"),  QStringLiteral("19200"),
                                      QStringLiteral("9600"),   QStringLiteral("4800"),
                                      QStringLiteral("2400"),   QStringLiteral("1200"),
                                      QStringLiteral("600"),    QStringLiteral("300")};
    return items;
}

// The search starts at item 1 and reaches item 0 last, since k runs from 1 to n and the index is k
// % n. Among the baud items "1" therefore finds "19200" at index 3, not "115200" at index 0. An
// empty list skips the loop and gives -1.
int CComPortSettingsDialog::findPrefixItem(const QStringList& items, const QString& text)
{
    const int n = static_cast<int>(items.size());
    for (int k = 1; k <= n; ++k) {
        const int i = k % n;
        if (items[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

CComPortSettingsDialog::CComPortSettingsDialog(QWidget* parent, const QStringList& portItems)
    : QDialog(parent)
{
    setFont(DialogUnits::dialogFont());
    const DialogUnits du(this);
    setWindowTitle(QStringLiteral("Open Com Port"));
    setFixedSize(du.size(132, 106));

    du.place(new QLabel(QStringLiteral("Com Port Select:"), this), 8, 6, 58, 9);
    m_comboPort = new QComboBox(this);
    m_comboPort->setObjectName(QStringLiteral("1002"));
    m_comboPort->setEditable(true);
    // Pressing Return in the edit field must not add the typed text to the list.
    m_comboPort->setInsertPolicy(QComboBox::NoInsert);
    m_comboPort->addItems(portItems.isEmpty() ? platformPortItems() : portItems);
    du.place(m_comboPort, 15, 19, 77, 15);

    du.place(new QLabel(QStringLiteral("Select Baud Rate:"), this), 6, 42, 58, 9);
    m_comboBaud = new QComboBox(this);
    m_comboBaud->setObjectName(QStringLiteral("1001"));
    m_comboBaud->addItems(baudItems());
    du.place(m_comboBaud, 14, 53, 79, 15);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    du.place(ok, 18, 84, 50, 14);
    connect(ok, &QPushButton::clicked, this, &CComPortSettingsDialog::onOK);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    du.place(cancel, 72, 84, 50, 14);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CComPortSettingsDialog::exec()
{
    QStringList baud;
    for (int i = 0; i < m_comboBaud->count(); ++i)
        baud << m_comboBaud->itemText(i);
    // A rate that starts no item, such as "14400", gives -1 and leaves the box with nothing
    // selected.
    m_comboBaud->setCurrentIndex(findPrefixItem(baud, m_strBaud));

    // The port text is kept as it stands: a name that is not among the
    // system's ports (typed earlier, given with --port, a socket:// name) is
    // put at the top of the list, so OK opens the same port again.
    int port = m_comboPort->findText(m_strPort, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (port < 0 && !m_strPort.isEmpty()) {
        // The added item stays in the box, so a later exec() of this dialog with the same text
        // finds it and adds no duplicate.
        m_comboPort->insertItem(0, m_strPort);
        port = 0;
    }
    m_comboPort->setCurrentIndex(port);
    // Only an empty m_strPort gets here with -1, as other text was found or inserted above.
    if (port < 0)
        m_comboPort->setEditText(QString());
    return QDialog::exec();
}

void CComPortSettingsDialog::onOK()
{
    // For the editable port box this is the text as typed, whether or not an item matches. Both
    // strings are filled before accept() lets exec() return, so the caller finds them ready.
    m_strPort = m_comboPort->currentText();
    m_strBaud = m_comboBaud->currentText();
    accept();
}
