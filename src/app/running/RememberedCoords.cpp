/*
 * Keeps coordinate texts by slot, each starting as "0".
 */
#include "running/RememberedCoords.h"

namespace tavrel {

RememberedCoords::RememberedCoords()
{
    m_x.fill(QStringLiteral("0"));
    m_y.fill(QStringLiteral("0"));
}

QString RememberedCoords::x(int slot) const
{
    // Slots count from 1: slot 7 reads index 6, while 0 or 8 gives an empty text.
    return valid(slot) ? m_x[slot - 1] : QString();
}
QString RememberedCoords::y(int slot) const
{
    return valid(slot) ? m_y[slot - 1] : QString();
}

void RememberedCoords::set(int slot, const QString& x, const QString& y)
{
    if (!valid(slot))
        return;
    m_x[slot - 1] = x;
    m_y[slot - 1] = y;
}

} // namespace tavrel
