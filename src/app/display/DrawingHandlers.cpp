#include "DrawingHandlers.h"

#include "CCircleDialog.h"
#include "CDrawPolygonDialog.h"
#include "CLineDialog.h"
#include "CPIxelDialog.h"
#include "CRectangleDialog.h"
#include "CTavrel_InterfaceDlg.h"
#include "CTriangleDialog.h"

#include "commands/display/DrawCircle.h"
#include "commands/display/DrawLine.h"
#include "commands/display/DrawPolyline.h"
#include "commands/display/DrawRectangle.h"
#include "commands/display/DrawTriangle.h"
#include "commands/display/SetPixel.h"
#include "protocol/Numbers.h"

using namespace tavrel;

// Slots are read before the dialog opens and written back only after OK and
// a passed bounds check, so a refused point leaves every slot as it was.

void onSetPixel(CTavrel_InterfaceDlg& window)
{
    RememberedCoords& coords = window.coords();
    CPIxelDialog dlg(&window);
    dlg.m_strX = coords.x(1);
    dlg.m_strY = coords.y(1);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const PixelParams params{toPoint(dlg.m_strX, dlg.m_strY)};
    if (!checkBounds({params.at}, window.op()))
        return;
    coords.set(1, dlg.m_strX, dlg.m_strY);
    window.runCommand([&params](CommandContext& ctx) { return setPixel(params, ctx); });
}

void onDrawLine(CTavrel_InterfaceDlg& window)
{
    RememberedCoords& coords = window.coords();
    CLineDialog dlg(&window);
    dlg.m_strX1 = coords.x(1);
    dlg.m_strY1 = coords.y(1);
    dlg.m_strX2 = coords.x(2);
    dlg.m_strY2 = coords.y(2);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const LineParams params{toPoint(dlg.m_strX1, dlg.m_strY1), toPoint(dlg.m_strX2, dlg.m_strY2)};
    if (!checkBounds({params.p1, params.p2}, window.op()))
        return;
    coords.set(1, dlg.m_strX1, dlg.m_strY1);
    coords.set(2, dlg.m_strX2, dlg.m_strY2);
    window.runCommand([&params](CommandContext& ctx) { return drawLine(params, ctx); });
}

void onDrawTriangle(CTavrel_InterfaceDlg& window)
{
    RememberedCoords& coords = window.coords();
    CTriangleDialog dlg(&window);
    dlg.m_strX1 = coords.x(1);
    dlg.m_strY1 = coords.y(1);
    dlg.m_strX2 = coords.x(2);
    dlg.m_strY2 = coords.y(2);
    dlg.m_strX3 = coords.x(3);
    dlg.m_strY3 = coords.y(3);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const TriangleParams params{
        toPoint(dlg.m_strX1, dlg.m_strY1), toPoint(dlg.m_strX2, dlg.m_strY2),
        toPoint(dlg.m_strX3, dlg.m_strY3), dlg.m_bSolid != 0, dlg.m_bFillBackground != 0};
    if (!checkBounds({params.p1, params.p2, params.p3}, window.op()))
        return;
    coords.set(1, dlg.m_strX1, dlg.m_strY1);
    coords.set(2, dlg.m_strX2, dlg.m_strY2);
    coords.set(3, dlg.m_strX3, dlg.m_strY3);
    window.runCommand([&params](CommandContext& ctx) { return drawTriangle(params, ctx); });
}

void onDrawCircle(CTavrel_InterfaceDlg& window)
{
    RememberedCoords& coords = window.coords();
    CCircleDialog dlg(&window);
    dlg.m_strX = coords.x(1);
    dlg.m_strY = coords.y(1);
    if (dlg.exec() != QDialog::Accepted)
        return;
    CircleParams params;
    params.centre = toPoint(dlg.m_strX, dlg.m_strY);
    if (!checkBounds({params.centre}, window.op()))
        return;
    coords.set(1, dlg.m_strX, dlg.m_strY);
    // The radius is taken as typed, after the centre passed.
    params.radius = textToLong(dlg.m_strRadius.toStdString());
    params.solid = dlg.m_bSolid != 0;
    params.fillBackground = dlg.m_bFillBackground != 0;
    window.runCommand([&params](CommandContext& ctx) { return drawCircle(params, ctx); });
}

void onDrawRectangle(CTavrel_InterfaceDlg& window)
{
    RememberedCoords& coords = window.coords();
    CRectangleDialog dlg(&window);
    dlg.m_strX1 = coords.x(1);
    dlg.m_strY1 = coords.y(1);
    dlg.m_strX2 = coords.x(2);
    dlg.m_strY2 = coords.y(2);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const RectangleParams params{toPoint(dlg.m_strX1, dlg.m_strY1),
                                 toPoint(dlg.m_strX2, dlg.m_strY2), dlg.m_bFill != 0,
                                 dlg.m_bFillBackground != 0};
    if (!checkBounds({params.p1, params.p2}, window.op()))
        return;
    coords.set(1, dlg.m_strX1, dlg.m_strY1);
    coords.set(2, dlg.m_strX2, dlg.m_strY2);
    window.runCommand([&params](CommandContext& ctx) { return drawRectangle(params, ctx); });
}

void onDrawPolyline(CTavrel_InterfaceDlg& window)
{
    RememberedCoords& coords = window.coords();
    CDrawPolygonDialog dlg(&window);
    for (int i = 1; i <= RememberedCoords::kSlots; ++i) {
        dlg.x(i) = coords.x(i);
        dlg.y(i) = coords.y(i);
    }
    if (dlg.exec() != QDialog::Accepted)
        return;
    // All seven vertices are checked and remembered, whatever the count; the first n are sent.
    std::vector<Point> all;
    for (int i = 1; i <= RememberedCoords::kSlots; ++i)
        all.push_back(toPoint(dlg.x(i), dlg.y(i)));
    if (!checkBounds(all, window.op()))
        return;
    for (int i = 1; i <= RememberedCoords::kSlots; ++i)
        coords.set(i, dlg.x(i), dlg.y(i));
    const std::int32_t n = textToLong(dlg.m_strVertices.toStdString());
    if (n < kMinVertices || n > kMaxVertices)
        return;
    const PolylineParams params{std::vector<Point>(all.begin(), all.begin() + n)};
    window.runCommand([&params](CommandContext& ctx) { return drawPolyline(params, ctx); });
}
