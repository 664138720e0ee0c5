#pragma once

#include "commands/display/Drawing.h"

#include <QString>

class CTavrel_InterfaceDlg;

// A point as typed: both texts through the text-to-number rule.
inline tavrel::Point toPoint(const QString& x, const QString& y)
{
    return tavrel::pointFromText(x.toStdString(), y.toStdString());
}

// The drawing buttons. Each gathers its points from its dialog, checks them
// with the bounds rule, remembers the accepted texts and runs its command.
void onSetPixel(CTavrel_InterfaceDlg& window);
void onDrawLine(CTavrel_InterfaceDlg& window);
void onDrawTriangle(CTavrel_InterfaceDlg& window);
void onDrawCircle(CTavrel_InterfaceDlg& window);
void onDrawRectangle(CTavrel_InterfaceDlg& window);
void onDrawPolyline(CTavrel_InterfaceDlg& window);
