#pragma once

namespace tavrel {

class CTavrel_InterfaceDlg;

// The colour, pixel colour, device information and text buttons.
void onSetBackgroundColor(CTavrel_InterfaceDlg& window);
void onSetForegroundColor(CTavrel_InterfaceDlg& window);
void onReadPixelColor(CTavrel_InterfaceDlg& window);
void onGetDeviceInfo(CTavrel_InterfaceDlg& window);
void onPrintCharacter(CTavrel_InterfaceDlg& window);
void onPrintTextString(CTavrel_InterfaceDlg& window);

} // namespace tavrel
