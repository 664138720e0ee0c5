#pragma once

#include "dialogs/BoundDialog.h"

#include <QStringList>

class QComboBox;

namespace tavrel {

// "Open Com Port": the port (pick an item or type any text) and the rate.
// The current port text is always offered selected: a name the system does
// not list is added to the list rather than left out, so a port that worked
// (a device path typed earlier, --port, socket://) is not lost on OK.
class CComPortSettingsDialog : public BoundDialog {
    Q_OBJECT
public:
    static constexpr int kIdPort = 1002, kIdBaud = 1001;

    static const QStringList& baudItems();
    // The first item that begins with `text` (letter case ignored), searching
    // from the second item on and trying the first item last; -1 for none.
    // The rate list selects by it.
    static int findPrefixItem(const QStringList& items, const QString& text);

    explicit CComPortSettingsDialog(QWidget* parent = nullptr, const QStringList& portItems = {});

    QString m_strPort;
    QString m_strBaud;

    QComboBox* m_comboPort;
    QComboBox* m_comboBaud;

protected:
    void onInitDialog() override;
    void onOk() override;
};

} // namespace tavrel
