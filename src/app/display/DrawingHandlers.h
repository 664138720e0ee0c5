#pragma once

namespace tavrel {

class CTavrel_InterfaceDlg;

// The drawing buttons. Each opens its dialog on its remembered slots and runs
// its procedure on the points that passed the bounds rule.
void onSetPixel(CTavrel_InterfaceDlg& window);
void onDrawLine(CTavrel_InterfaceDlg& window);
void onDrawTriangle(CTavrel_InterfaceDlg& window);
void onDrawCircle(CTavrel_InterfaceDlg& window);
void onDrawRectangle(CTavrel_InterfaceDlg& window);
void onDrawPolyline(CTavrel_InterfaceDlg& window);

} // namespace tavrel
