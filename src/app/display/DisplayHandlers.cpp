#include "DisplayHandlers.h"

#include "AppInfo.h"
#include "AskPoints.h"
#include "CPIxelDialog.h"
#include "CPrintTextDialog.h"
#include "CTavrel_InterfaceDlg.h"
#include "CTextCharacterDialog.h"

#include "commands/display/DeviceInfo.h"
#include "commands/display/PrintCharacter.h"
#include "commands/display/PrintTextString.h"
#include "commands/display/ReadPixelColor.h"
#include "commands/display/SetColor.h"

#include <QMessageBox>

using namespace tavrel;

namespace {

TextOptions textOptions(int nFont, int bColumnRow, int bTransparent)
{
    return TextOptions{nFont, bColumnRow != 0, bTransparent != 0};
}

} // namespace

void onSetBackgroundColor(CTavrel_InterfaceDlg& window)
{
    window.runCommand(setBackgroundColor, ColorParams{window.backgroundColor()});
}

void onSetForegroundColor(CTavrel_InterfaceDlg& window)
{
    window.runCommand(setForegroundColor, ColorParams{window.foregroundColor()});
}

void onReadPixelColor(CTavrel_InterfaceDlg& window)
{
    CPIxelDialog dlg(&window);
    std::vector<Point> p;
    if (!askPoints(window, dlg, {{&dlg.m_strX, &dlg.m_strY}}, p))
        return;
    const PixelParams params{p[0]};
    window.runCommand([&params, &window](CommandContext& ctx) {
        const ReadPixelResult result = readPixelColor(params, ctx);
        if (result.color)
            window.setForegroundColor(*result.color);
        return result.outcome;
    });
}

void onGetDeviceInfo(CTavrel_InterfaceDlg& window)
{
    QMessageBox box(QMessageBox::NoIcon, AppInfo::kName,
                    QStringLiteral("Repeat Device Info on Display?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &window);
    const int answer = box.exec();
    if (answer != QMessageBox::Yes && answer != QMessageBox::No)
        return;
    window.runCommand(getDeviceInfo, DeviceInfoParams{answer == QMessageBox::Yes});
}

void onPrintCharacter(CTavrel_InterfaceDlg& window)
{
    CTextCharacterDialog dlg(&window);
    std::vector<Point> p;
    if (!askPoints(window, dlg, {{&dlg.m_strX, &dlg.m_strY}}, p))
        return;
    window.runCommand(printCharacter, CharacterParams{p[0], dlg.m_strCharacter.toStdString(),
                                                      textOptions(dlg.m_nFont, dlg.m_bColumnRow,
                                                                  dlg.m_bTransparent)});
}

void onPrintTextString(CTavrel_InterfaceDlg& window)
{
    CPrintTextDialog dlg(&window);
    PrintTextParams params;
    // A text too long for the packet is refused like a point off the screen:
    // before anything is remembered or sent.
    auto check = [&](const std::vector<Point>& p) {
        params = PrintTextParams{p[0], dlg.m_strText.toStdString(),
                                 textOptions(dlg.m_nFont, dlg.m_bColumnRow, dlg.m_bTransparent)};
        return checkPrintText(params, window.op());
    };
    std::vector<Point> p;
    if (askPoints(window, dlg, {{&dlg.m_strX, &dlg.m_strY}}, p, check))
        window.runCommand(printTextString, params);
}
