/*
 * Carries point texts from the remembered slots into a dialog, and after OK back again once the
 * points are accepted. The field pointers must refer to dlg's own members, since exec is what
 * updates them.
 */
#include "AskPoints.h"

#include "running/CommandHost.h"
#include "running/RememberedCoords.h"

#include <QDialog>

namespace tavrel {

Point toPoint(const QString& x, const QString& y)
{
    return pointFromText(x.toStdString(), y.toStdString());
}

bool askPoints(CommandHost& window, QDialog& dlg, const std::vector<PointFields>& fields,
               std::vector<Point>& points,
               const std::function<bool(const std::vector<Point>&)>& check)
{
    RememberedCoords& coords = window.coords();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        *fields[i].x = coords.x(static_cast<int>(i) + 1);
        *fields[i].y = coords.y(static_cast<int>(i) + 1);
    }
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Cleared only after OK, so cancelling leaves the caller's points untouched; a refusal leaves
    // the refused ones in it.
    points.clear();
    for (const PointFields& f : fields)
        points.push_back(toPoint(*f.x, *f.y));
    // A given check replaces checkBounds, so it must test the bounds itself.
    if (check ? !check(points) : !checkBounds(points, window.op()))
        return false;
    for (std::size_t i = 0; i < fields.size(); ++i)
        coords.set(static_cast<int>(i) + 1, *fields[i].x, *fields[i].y);
    return true;
}

} // namespace tavrel
