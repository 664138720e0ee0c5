/*
 * Offers a port and a baud rate as two lists and hands both back as text. The constructor fills
 * the lists, onInitDialog selects the entries that match m_strPort and m_strBaud, and onOk copies
 * the current texts back into those members. A caller therefore sets the members before the dialog
 * opens and reads them after OK.
 */
#include "dialogs/CComPortSettingsDialog.h"

#include "window/PortList.h"

#include <QComboBox>

namespace tavrel {

const QStringList& CComPortSettingsDialog::baudItems()
{
    static const QStringList items = {QStringLiteral("115200"), QStringLiteral("57600"),
                                      QStringLiteral("38400"),  QStringLiteral("19200"),
                                      QStringLiteral("9600"),   QStringLiteral("4800"),
                                      QStringLiteral("2400"),   QStringLiteral("1200"),
                                      QStringLiteral("600"),    QStringLiteral("300")};
    return items;
}

// Running k from 1 to n and taking k % n visits indexes 1, 2, ... n-1, 0. With the baud items, "1"
// gives index 3 (19200), as 115200 at index 0 is tried last; "115200" in full still finds 0. An
// empty list skips the loop, so the modulo never divides by zero.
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
    : BoundDialog(parent, QStringLiteral("Open Com Port"), 132, 106)
{
    addLabel(QStringLiteral("Com Port Select:"), 8, 6, 58, 9);
    m_comboPort = addList(kIdPort, 15, 19, 77, 15);
    m_comboPort->setEditable(true);
    // Typed text is not added to the list by Enter; onOk reads it from the edit field instead.
    m_comboPort->setInsertPolicy(QComboBox::NoInsert);
    m_comboPort->addItems(portItems.isEmpty() ? platformPortItems() : portItems);

    addLabel(QStringLiteral("Select Baud Rate:"), 6, 42, 58, 9);
    m_comboBaud = addList(kIdBaud, 14, 53, 79, 15);
    m_comboBaud->addItems(baudItems());
    addOkCancel(18, 84, 72, 84, Cancel::Shown);
}

void CComPortSettingsDialog::onInitDialog()
{
    QStringList baud;
    for (int i = 0; i < m_comboBaud->count(); ++i)
        baud << m_comboBaud->itemText(i);
    m_comboBaud->setCurrentIndex(findPrefixItem(baud, m_strBaud));

    // The port text is kept as it stands: a name that is not among the
    // system's ports (typed earlier, given with --port, a socket:// name) is
    // put at the top of the list, so OK opens the same port again.
    int port = m_comboPort->findText(m_strPort, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (port < 0 && !m_strPort.isEmpty()) {
        m_comboPort->insertItem(0, m_strPort);
        port = 0;
    }
    m_comboPort->setCurrentIndex(port);
    // Reached only when m_strPort is empty. Filling the combo box selected its first port, so the
    // selection and the edit text are cleared rather than suggesting a port nobody chose.
    if (port < 0)
        m_comboPort->setEditText(QString());
}

void CComPortSettingsDialog::onOk()
{
    m_strPort = m_comboPort->currentText();
    m_strBaud = m_comboBaud->currentText();
}

} // namespace tavrel
