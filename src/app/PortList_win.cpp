/*
 * Offers COM1 to COM17 as fixed names, without asking which exist.
 */
#include "PortList.h"

QStringList platformPortItems()
{
    QStringList items;
    for (int i = 1; i <= 9; ++i)
        items << QStringLiteral("COM%1").arg(i);
    // Windows needs the device prefix to open ports numbered above 9.
    for (int i = 10; i <= 17; ++i)
        items << QStringLiteral("\\\\.\\COM%1").arg(i);
    return items;
}
