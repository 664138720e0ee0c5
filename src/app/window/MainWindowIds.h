#pragma once

namespace tavrel {

// The main window's control ids. Each control carries its id as its
// objectName in decimal, so tests find it by the same constant.
enum MainWindowId : int {
    kIdQuit = 1,
    kIdOpenPort = 1004,
    kIdPortDisplay = 1005,
    kIdStatusWindow = 1006,
    kIdClosePort = 1007,
    kIdSetPixel = 1008,
    kIdDrawLine = 1009,
    kIdForegroundColor = 1010,
    kIdBackgroundColor = 1011,
    kIdClearScreen = 1012,
    kIdSetBackgroundColor = 1013,
    kIdReadPixelColor = 1014,
    kIdDrawTriangle = 1017,
    kIdDrawCircle = 1020,
    kIdPrintCharacter = 1022,
    kIdPrintTextString = 1023,
    kIdDisplayImage = 1030,
    kIdDrawPolyline = 1032,
    kIdDrawRectangle = 1033,
    kIdGetDeviceInfo = 1034,
    kIdViewDirectory = 1040,
    kIdShowBitmap = 1041,
    kIdRunProgram = 1044,
    kIdPrintScreen = 1046,
    kIdOpenFileToWrite = 1047,
    kIdOpenFileToRead = 1048,
    kIdWriteToFile = 1049,
    kIdReadFromFile = 1050,
    kIdCloseFile = 1051,
    kIdEraseFile = 1052,
    kIdProgressBar = 1053,
    kIdSetForegroundColor = 1054,
    kIdGetFileFromSd = 1055,
    kIdSendFileToSd = 1056,
    kIdPlayTone = 1057,
    kIdReadAdc = 1058,
    kIdSetDac = 1059,
    kIdSetPinStatus = 1060,
    kIdGetPinStatus = 1061,
};

} // namespace tavrel
