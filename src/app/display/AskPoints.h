#pragma once

#include "commands/display/Drawing.h"

#include <QString>

#include <functional>
#include <vector>

class QDialog;

namespace tavrel {

class CommandHost;

// The two members of a dialog that hold one point's texts.
struct PointFields {
    QString* x;
    QString* y;
};

// A point as typed: both texts through the text-to-number rule.
Point toPoint(const QString& x, const QString& y);

// What the pixel, drawing and text commands share. The dialog opens with the
// texts remembered in slots 1, 2, ... (one slot for each entry of `fields`);
// after OK, the points typed pass the bounds rule (or `check`, which reports
// its own refusal) and only then are their texts remembered. False when the
// dialog is cancelled or the points are refused, so a refused point leaves
// every slot as it was.
bool askPoints(CommandHost& window, QDialog& dlg, const std::vector<PointFields>& fields,
               std::vector<Point>& points,
               const std::function<bool(const std::vector<Point>&)>& check = {});

} // namespace tavrel
