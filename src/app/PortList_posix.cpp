/*
 * Lists the serial ports found, by device path, with "emulator" always last.
 */
#include "PortList.h"

#include <QSerialPortInfo>

QStringList platformPortItems()
{
    QStringList items;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        items << info.systemLocation();
    items << QStringLiteral("emulator");
    return items;
}
