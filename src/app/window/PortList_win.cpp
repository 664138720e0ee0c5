#include "window/PortList.h"

#include <QSerialPortInfo>

namespace tavrel {

// COM1 to COM17 as the console always offered them (from COM10 on with the
// device-namespace prefix), then the system's other ports, then the module
// emulator.
QStringList platformPortItems()
{
    QStringList items;
    for (int i = 1; i <= 9; ++i)
        items << QStringLiteral("COM%1").arg(i);
    for (int i = 10; i <= 17; ++i)
        items << QStringLiteral("\\\\.\\COM%1").arg(i);
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const QString name = info.portName();
        const bool listed = items.contains(name, Qt::CaseInsensitive) ||
                            items.contains(QStringLiteral("\\\\.\\") + name, Qt::CaseInsensitive);
        if (!listed)
            items << QStringLiteral("\\\\.\\") + name;
    }
    items << QStringLiteral("emulator");
    return items;
}

} // namespace tavrel
