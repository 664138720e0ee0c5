/*
 * Turns the drawing buttons into display commands. Each handler builds its dialog over the host's
 * parent and gives askPoints pointers to the dialog's coordinate texts. Once askPoints returns
 * true, the points and the dialog's options go into a parameter struct for runCommand; on false,
 * no command is run.
 */
#include "running/ButtonHandlers.h"

#include "AskPoints.h"
#include "CCircleDialog.h"
#include "CDrawPolygonDialog.h"
#include "CLineDialog.h"
#include "CPIxelDialog.h"
#include "CRectangleDialog.h"
#include "CTriangleDialog.h"
#include "running/CommandHost.h"
#include "running/RememberedCoords.h"

#include "commands/display/DrawCircle.h"
#include "commands/display/DrawLine.h"
#include "commands/display/DrawPolyline.h"
#include "commands/display/DrawRectangle.h"
#include "commands/display/DrawTriangle.h"
#include "commands/display/SetPixel.h"
#include "protocol/Numbers.h"

namespace tavrel {

void onSetPixel(CommandHost& window)
{
    CPIxelDialog dlg(window.dialogParent());
    std::vector<Point> p;
    // p starts empty, so p[0] may be read only behind a true result. The handlers below keep the
    // same rule.
    if (askPoints(window, dlg, {{&dlg.m_strX, &dlg.m_strY}}, p))
        window.runCommand(setPixel, PixelParams{p[0]});
}

void onDrawLine(CommandHost& window)
{
    CLineDialog dlg(window.dialogParent());
    std::vector<Point> p;
    if (askPoints(window, dlg, {{&dlg.m_strX1, &dlg.m_strY1}, {&dlg.m_strX2, &dlg.m_strY2}}, p))
        window.runCommand(drawLine, LineParams{p[0], p[1]});
}

void onDrawTriangle(CommandHost& window)
{
    CTriangleDialog dlg(window.dialogParent());
    std::vector<Point> p;
    if (!askPoints(window, dlg,
                   {{&dlg.m_strX1, &dlg.m_strY1},
                    {&dlg.m_strX2, &dlg.m_strY2},
                    {&dlg.m_strX3, &dlg.m_strY3}},
                   p))
        return;
    window.runCommand(drawTriangle, TriangleParams{p[0], p[1], p[2], dlg.m_bSolid != 0,
                                                   dlg.m_bFillBackground != 0});
}

void onDrawCircle(CommandHost& window)
{
    CCircleDialog dlg(window.dialogParent());
    std::vector<Point> p;
    if (!askPoints(window, dlg, {{&dlg.m_strX, &dlg.m_strY}}, p))
        return;
    // The radius is taken as typed, after the centre passed.
    window.runCommand(drawCircle, CircleParams{p[0], textToLong(dlg.m_strRadius.toStdString()),
                                               dlg.m_bSolid != 0, dlg.m_bFillBackground != 0});
}

void onDrawRectangle(CommandHost& window)
{
    CRectangleDialog dlg(window.dialogParent());
    std::vector<Point> p;
    if (askPoints(window, dlg, {{&dlg.m_strX1, &dlg.m_strY1}, {&dlg.m_strX2, &dlg.m_strY2}}, p))
        window.runCommand(drawRectangle, RectangleParams{p[0], p[1], dlg.m_bFill != 0,
                                                         dlg.m_bFillBackground != 0});
}

void onDrawPolyline(CommandHost& window)
{
    CDrawPolygonDialog dlg(window.dialogParent());
    std::vector<PointFields> vertices;
    // Slots count from 1, not 0. The addresses of x(i) and y(i) are kept in vertices, so dlg must
    // stay alive until askPoints has returned.
    for (int i = 1; i <= RememberedCoords::kSlots; ++i)
        vertices.push_back({&dlg.x(i), &dlg.y(i)});
    // All seven vertices are checked and remembered, whatever the count; the first n are sent.
    std::vector<Point> p;
    if (!askPoints(window, dlg, vertices, p))
        return;
    // The count is read after the points have passed. One outside kMinVertices..kMaxVertices runs
    // no command, though the points have been handled by then. The check also keeps begin() + n
    // inside p, so kMaxVertices must not exceed the number of points collected. With n = 4, p[0]
    // to p[3] are sent.
    const std::int32_t n = textToLong(dlg.m_strVertices.toStdString());
    if (n >= kMinVertices && n <= kMaxVertices)
        window.runCommand(drawPolyline,
                          PolylineParams{std::vector<Point>(p.begin(), p.begin() + n)});
}

} // namespace tavrel
