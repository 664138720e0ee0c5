// Every dialog's control ids are the numbers its controls have always had:
// the tests and the handlers find controls by the named constants, so this
// table is what keeps a constant from drifting to another number.
#include "auxio/CPlayToneDialog.h"
#include "auxio/CReadAdcDialog.h"
#include "auxio/CSetDacDialog.h"
#include "auxio/CSetPinDialog.h"
#include "dialogs/BoundDialog.h"
#include "dialogs/CAboutDlg.h"
#include "dialogs/CComPortSettingsDialog.h"
#include "dialogs/CFileDirectoryDialog.h"
#include "display/CCircleDialog.h"
#include "display/CDrawPolygonDialog.h"
#include "display/CLineDialog.h"
#include "display/CPIxelDialog.h"
#include "display/CPrintTextDialog.h"
#include "display/CRectangleDialog.h"
#include "display/CTextCharacterDialog.h"
#include "display/CTriangleDialog.h"
#include "image/CDisplayImageDialog.h"
#include "sd/CGetFilenameDialog.h"
#include "sd/CReadSdDialog.h"
#include "sd/CWriteSdDialog.h"

#include <QtTest>

namespace tavrel::test {

// Compares each dialog's named control ids with the numbers written out beside them. A single
// table drives the one test: each row pairs a list of constants with a list of literals, and a
// loop checks the two for equality. No dialog is created, since the ids are read from the classes
// alone. A control added to a dialog is covered only once its id is put in both lists of a row.
class ControlIdsTest : public QObject {
    Q_OBJECT

private slots:
    // Numbers are unique within a dialog, not across dialogs: 1018 is the tone's frequency, the
    // DAC value and the file name, and 1023 is a check box in several of the drawing dialogs. A
    // control must therefore be looked up inside its own dialog, and a number seen elsewhere in
    // the table is no clash.
    void eachDialogKeepsItsNumbers()
    {
        using Polygon = CDrawPolygonDialog;
        using Image = CDisplayImageDialog;
        // The numbers do not always run on. The circle goes from 1012 to 1014 for its radius, and
        // the polygon's first vertex uses 1011 and 1012 while its second starts at 1023. The
        // polygon row samples vertices 1, 2 and 7 only: two ids per vertex from the second on give
        // 1023 + 2 * 5 = 1033 for the seventh.
        const struct {
            // Printed when the row fails. It is a label for the reader and need not be a caption;
            // the last row covers three dialogs under one label.
            const char* dialog;
            // Must be in the same order as the numbers, because the lists are compared position by
            // position.
            QList<int> named;
            QList<int> numbers;
        } rows[] = {
            {"OK, Cancel", {BoundDialog::kIdOk, BoundDialog::kIdCancel}, {1, 2}},
            {"About", {CAboutDlg::kIdOk}, {1}},
            {"port settings",
             {CComPortSettingsDialog::kIdBaud, CComPortSettingsDialog::kIdPort},
             {1001, 1002}},
            {"pixel", {CPIxelDialog::kIdX, CPIxelDialog::kIdY}, {1011, 1012}},
            {"line",
             {CLineDialog::kIdX1, CLineDialog::kIdY1, CLineDialog::kIdX2, CLineDialog::kIdY2},
             {1011, 1012, 1013, 1014}},
            {"triangle",
             {CTriangleDialog::kIdX1, CTriangleDialog::kIdY1, CTriangleDialog::kIdX2,
              CTriangleDialog::kIdY2, CTriangleDialog::kIdX3, CTriangleDialog::kIdY3,
              CTriangleDialog::kIdSolid, CTriangleDialog::kIdFillBackground},
             {1011, 1012, 1013, 1014, 1015, 1016, 1023, 1024}},
            {"circle",
             {CCircleDialog::kIdX, CCircleDialog::kIdY, CCircleDialog::kIdRadius,
              CCircleDialog::kIdSolid, CCircleDialog::kIdFillBackground},
             {1011, 1012, 1014, 1023, 1024}},
            {"rectangle",
             {CRectangleDialog::kIdX1, CRectangleDialog::kIdY1, CRectangleDialog::kIdX2,
              CRectangleDialog::kIdY2, CRectangleDialog::kIdFill,
              CRectangleDialog::kIdFillBackground},
             {1011, 1012, 1013, 1014, 1023, 1024}},
            {"polygon",
             {Polygon::idX(1), Polygon::idY(1), Polygon::idX(2), Polygon::idY(2), Polygon::idX(7),
              Polygon::idY(7)},
             {1011, 1012, 1023, 1024, 1033, 1034}},
            {"character",
             {CTextCharacterDialog::kIdX, CTextCharacterDialog::kIdY,
              CTextCharacterDialog::kIdCharacter, CTextCharacterDialog::kIdColumnRow,
              CTextCharacterDialog::kIdTransparent, CTextCharacterDialog::kIdFont},
             {1011, 1012, 1013, 1023, 1024, 1037}},
            {"text",
             {CPrintTextDialog::kIdX, CPrintTextDialog::kIdY, CPrintTextDialog::kIdText,
              CPrintTextDialog::kIdColumnRow, CPrintTextDialog::kIdTransparent,
              CPrintTextDialog::kIdFont},
             {1011, 1012, 1013, 1023, 1024, 1037}},
            {"picture",
             {Image::kIdPreview, Image::kIdSaveBmp, Image::kIdOpenPicture, Image::kIdSaveData,
              Image::kIdX, Image::kIdY, Image::kIdWidth, Image::kIdHeight, Image::kIdNoResize,
              Image::kIdMaximize, Image::kIdResizeTo, Image::kId16Bit, Image::kIdSourceSize,
              Image::kId24Bit},
             {1001, 1002, 1003, 1004, 1011, 1012, 1014, 1015, 1031, 1032, 1033, 1034, 1036, 1052}},
            {"tone",
             {CPlayToneDialog::kIdFrequency, CPlayToneDialog::kIdDuration,
              CPlayToneDialog::kIdAttenuation},
             {1018, 1019, 1020}},
            {"ADC",
             {CReadAdcDialog::kIdChannel0, CReadAdcDialog::kIdChannel1, CReadAdcDialog::kIdChannel2,
              CReadAdcDialog::kIdChannel3},
             {1031, 1032, 1033, 1034}},
            {"DAC",
             {CSetDacDialog::kIdValue, CSetDacDialog::kIdChannel0, CSetDacDialog::kIdChannel1},
             {1018, 1031, 1032}},
            {"pin",
             {CSetPinDialog::kIdInput, CSetPinDialog::kIdOutput, CSetPinDialog::kIdLow,
              CSetPinDialog::kIdPin, CSetPinDialog::kIdHigh},
             {1031, 1032, 1033, 1037, 1038}},
            {"file name",
             {CGetFilenameDialog::kIdX, CGetFilenameDialog::kIdY, CGetFilenameDialog::kIdFilename,
              CGetFilenameDialog::kIdPrompt},
             {1011, 1012, 1018, 1043}},
            {"read, write, view",
             {CReadSdDialog::kIdCount, CWriteSdDialog::kIdData, CFileDirectoryDialog::kIdInfo},
             {1018, 1018, 1018}},
        };
        // Lists of different length are unequal too, so an id left out of one side fails the row.
        // The first mismatch ends the test with the row's label, not the id at fault, and the rows
        // after it stay unchecked until that one is put right.
        for (const auto& row : rows)
            QVERIFY2(row.named == row.numbers, row.dialog);
    }
};

} // namespace tavrel::test

// Supplies main(). The .moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(tavrel::test::ControlIdsTest)
#include "control_ids_test.moc"
