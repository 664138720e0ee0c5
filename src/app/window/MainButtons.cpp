/*
 * Holds the main window's buttons as one table, a row for each with id, caption, place, size and
 * click handler. The table is built on the first call and handed out by constant reference after
 * that, so callers share the same rows. A handler receives the command host when it is called; a
 * null handler must be checked for before any call through it.
 */
#include "window/MainButtons.h"

#include "running/ButtonHandlers.h"
#include "window/MainWindowIds.h"

namespace tavrel {

// The reference outlives the call because the table is a function-local static, so callers may
// keep it or point at its rows.
const std::vector<MainButton>& mainButtons()
{
    // Values are matched by position: id, caption, x, y, width, height, handler. Swapping two of
    // the numbers still compiles. Buttons in a block stack by their height: Set Pixel at y 120 is
    // 18 high, so Draw Line follows at 138. Unique ids and room between neighbours rest on the
    // rows themselves.
    static const std::vector<MainButton> buttons = {
        {kIdOpenPort, "Open Port", 18, 30, 69, 30, nullptr},
        {kIdClosePort, "Close Port", 18, 66, 69, 30, nullptr},

        {kIdSetBackgroundColor, "Set Background Color", 186, 60, 78, 18, onSetBackgroundColor},
        {kIdClearScreen, "Clear Screen", 186, 78, 78, 18, onClearScreen},
        {kIdSetForegroundColor, "Set Foreground Color", 288, 60, 78, 18, onSetForegroundColor},
        {kIdReadPixelColor, "Read Pixel Color", 288, 78, 78, 18, onReadPixelColor},
        {kIdGetDeviceInfo, "Get Device Info", 384, 30, 78, 18, onGetDeviceInfo},

        {kIdSetPixel, "Set Pixel", 12, 120, 78, 18, onSetPixel},
        {kIdDrawLine, "Draw Line", 12, 138, 78, 18, onDrawLine},
        {kIdDrawRectangle, "Draw Rectangle", 12, 156, 78, 18, onDrawRectangle},
        {kIdDisplayImage, "Display Image", 12, 174, 78, 18, onDisplayImage},
        {kIdDrawTriangle, "Draw Triangle", 96, 120, 78, 18, onDrawTriangle},
        {kIdDrawCircle, "Draw Circle", 96, 138, 78, 18, onDrawCircle},
        {kIdDrawPolyline, "Draw Polyline", 96, 156, 78, 18, onDrawPolyline},

        {kIdPrintCharacter, "Print Character", 198, 120, 78, 18, onPrintCharacter},
        {kIdPrintTextString, "Print Text String", 198, 138, 78, 18, onPrintTextString},

        {kIdViewDirectory, "View Directory", 300, 120, 78, 18, onViewDirectory},
        {kIdSendFileToSd, "Send File to SD", 300, 138, 78, 18, onSendFile},
        {kIdGetFileFromSd, "Get File from SD", 300, 156, 78, 18, onGetFile},
        {kIdRunProgram, "Run Program from SD", 300, 174, 78, 18, onRunProgram},
        {kIdShowBitmap, "Show Bitmap", 300, 192, 78, 18, onShowBitmap},
        {kIdPrintScreen, "Print Screen", 300, 210, 78, 18, onPrintScreen},
        {kIdOpenFileToWrite, "Open File to Write", 384, 121, 78, 18, onOpenFileToWrite},
        {kIdWriteToFile, "Write to File", 384, 138, 78, 18, onWriteToFile},
        {kIdOpenFileToRead, "Open File to Read", 384, 156, 78, 18, onOpenFileToRead},
        {kIdReadFromFile, "Read from File", 384, 175, 78, 18, onReadFromFile},
        {kIdCloseFile, "Close File", 384, 193, 78, 18, onCloseFile},
        {kIdEraseFile, "Erase File", 384, 210, 78, 18, onEraseFile},

        {kIdPlayTone, "Play Tone", 12, 216, 78, 18, onPlayTone},
        {kIdReadAdc, "Read ADC", 96, 216, 78, 18, onReadAdc},
        {kIdSetDac, "Set DAC", 180, 216, 78, 18, onSetDac},
        {kIdSetPinStatus, "Set Pin Status", 12, 234, 78, 18, onSetPinStatus},
        {kIdGetPinStatus, "Get Pin Status", 96, 234, 78, 18, onGetPinStatus},

        {kIdQuit, "Quit", 432, 264, 50, 28, nullptr},
    };
    return buttons;
}

} // namespace tavrel
