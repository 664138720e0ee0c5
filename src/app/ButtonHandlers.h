#pragma once

namespace tavrel {

class CTavrel_InterfaceDlg;

// The handlers the main window's button table wires (MainButtons.cpp), each
// group defined in the file named above it.

// display/DisplayHandlers.cpp: the colour, pixel colour, device information
// and text buttons.
void onSetBackgroundColor(CTavrel_InterfaceDlg& window);
void onSetForegroundColor(CTavrel_InterfaceDlg& window);
void onReadPixelColor(CTavrel_InterfaceDlg& window);
void onGetDeviceInfo(CTavrel_InterfaceDlg& window);
void onPrintCharacter(CTavrel_InterfaceDlg& window);
void onPrintTextString(CTavrel_InterfaceDlg& window);

// display/DrawingHandlers.cpp: the drawing buttons. Each opens its dialog on
// its remembered slots and runs its procedure on the points that passed the
// bounds rule.
void onSetPixel(CTavrel_InterfaceDlg& window);
void onDrawLine(CTavrel_InterfaceDlg& window);
void onDrawTriangle(CTavrel_InterfaceDlg& window);
void onDrawCircle(CTavrel_InterfaceDlg& window);
void onDrawRectangle(CTavrel_InterfaceDlg& window);
void onDrawPolyline(CTavrel_InterfaceDlg& window);

// image/ImageHandlers.cpp: Display Image, the picture dialog on remembered
// slot 1, then the transmission.
void onDisplayImage(CTavrel_InterfaceDlg& window);

// sd/SdHandlers.cpp: the card and file transfer buttons.
void onViewDirectory(CTavrel_InterfaceDlg& window);
void onOpenFileToWrite(CTavrel_InterfaceDlg& window);
void onOpenFileToRead(CTavrel_InterfaceDlg& window);
void onWriteToFile(CTavrel_InterfaceDlg& window);
void onReadFromFile(CTavrel_InterfaceDlg& window);
void onCloseFile(CTavrel_InterfaceDlg& window);
void onEraseFile(CTavrel_InterfaceDlg& window);
void onShowBitmap(CTavrel_InterfaceDlg& window);
void onRunProgram(CTavrel_InterfaceDlg& window);
void onPrintScreen(CTavrel_InterfaceDlg& window);
void onSendFile(CTavrel_InterfaceDlg& window);
void onGetFile(CTavrel_InterfaceDlg& window);

// auxio/AuxioHandlers.cpp: the auxiliary I/O buttons. None of their dialogs
// remembers anything: each starts from its presets.
void onPlayTone(CTavrel_InterfaceDlg& window);
void onReadAdc(CTavrel_InterfaceDlg& window);
void onSetDac(CTavrel_InterfaceDlg& window);
void onSetPinStatus(CTavrel_InterfaceDlg& window);
void onGetPinStatus(CTavrel_InterfaceDlg& window);

} // namespace tavrel
