#include "running/ButtonHandlers.h"

#include "CDisplayImageDialog.h"
#include "running/CommandHost.h"
#include "running/RememberedCoords.h"

#include "commands/image/DisplayImage.h"
#include "protocol/Bounds.h"
#include "protocol/Numbers.h"

namespace tavrel {

namespace {

constexpr int kSlot = 1; // shared with Set Pixel and the other one-point commands

} // namespace

void onDisplayImage(CommandHost& main)
{
    CDisplayImageDialog dlg(main.dialogParent());
    dlg.m_strX = main.coords().x(kSlot);
    dlg.m_strY = main.coords().y(kSlot);
    dlg.m_strPath = main.lastPicture();
    const int answer = dlg.exec();
    main.lastPicture() = dlg.m_strPath;
    if (answer != QDialog::Accepted)
        return;

    DisplayImageParams params;
    params.x = textToLong(dlg.m_strX.toStdString());
    params.y = textToLong(dlg.m_strY.toStdString());
    params.image = dlg.m_image;
    params.bitDepth = dlg.m_nBitDepth;
    // The texts are remembered as typed, and only for a corner on the screen.
    if (!IsOutOfBounds(params.x, params.y))
        main.coords().set(kSlot, dlg.m_strX, dlg.m_strY);
    main.runCommand(displayImage, params);
}

} // namespace tavrel
