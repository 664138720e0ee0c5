/*
 * Lists serial ports by system location, with the emulator entry last, so it is never empty.
 */
#include "window/PortList.h"

#include <QSerialPortInfo>

namespace tavrel {

QStringList platformPortItems()
{
    QStringList items;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        items << info.systemLocation();
    items << QStringLiteral("emulator");
    return items;
}

} // namespace tavrel
