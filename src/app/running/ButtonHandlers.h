#pragma once

namespace tavrel {

class CommandHost;

// The handlers the main window's button table wires (MainButtons.cpp), each
// group defined in the file named above it.

// display/DisplayHandlers.cpp: the colour, clear screen, pixel colour, device
// information and text buttons.
void onClearScreen(CommandHost& window);
void onSetBackgroundColor(CommandHost& window);
void onSetForegroundColor(CommandHost& window);
void onReadPixelColor(CommandHost& window);
void onGetDeviceInfo(CommandHost& window);
void onPrintCharacter(CommandHost& window);
void onPrintTextString(CommandHost& window);

// display/DrawingHandlers.cpp: the drawing buttons. Each opens its dialog on
// its remembered slots and runs its procedure on the points that passed the
// bounds rule.
void onSetPixel(CommandHost& window);
void onDrawLine(CommandHost& window);
void onDrawTriangle(CommandHost& window);
void onDrawCircle(CommandHost& window);
void onDrawRectangle(CommandHost& window);
void onDrawPolyline(CommandHost& window);

// image/ImageHandlers.cpp: Display Image, the picture dialog on remembered
// slot 1, then the transmission.
void onDisplayImage(CommandHost& window);

// sd/SdHandlers.cpp: the card and file transfer buttons.
void onViewDirectory(CommandHost& window);
void onOpenFileToWrite(CommandHost& window);
void onOpenFileToRead(CommandHost& window);
void onWriteToFile(CommandHost& window);
void onReadFromFile(CommandHost& window);
void onCloseFile(CommandHost& window);
void onEraseFile(CommandHost& window);
void onShowBitmap(CommandHost& window);
void onRunProgram(CommandHost& window);
void onPrintScreen(CommandHost& window);
void onSendFile(CommandHost& window);
void onGetFile(CommandHost& window);

// auxio/AuxioHandlers.cpp: the auxiliary I/O buttons. None of their dialogs
// remembers anything: each starts from its presets.
void onPlayTone(CommandHost& window);
void onReadAdc(CommandHost& window);
void onSetDac(CommandHost& window);
void onSetPinStatus(CommandHost& window);
void onGetPinStatus(CommandHost& window);

} // namespace tavrel
