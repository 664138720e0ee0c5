/*
 * Turns button clicks into module commands run through the CommandHost. Handlers that need input
 * open a dialog first and return without running anything if it is cancelled or its values are
 * refused. Points go through askPoints, so these dialogs share the remembered coordinates in slot
 * 1, and the two text commands share runText for their checks.
 */
#include "running/ButtonHandlers.h"

#include "AskPoints.h"
#include "CPIxelDialog.h"
#include "CPrintTextDialog.h"
#include "CTextCharacterDialog.h"
#include "running/CommandHost.h"
#include "window/AppInfo.h"

#include "commands/display/ClearScreen.h"
#include "commands/display/DeviceInfo.h"
#include "commands/display/PrintCharacter.h"
#include "commands/display/PrintTextString.h"
#include "commands/display/ReadPixelColor.h"
#include "commands/display/SetColor.h"

#include <QMessageBox>

namespace tavrel {

namespace {

// Turns the dialogs' int check box values into bools; the font index passes through unchanged.
TextOptions textOptions(int nFont, int bColumnRow, int bTransparent)
{
    return TextOptions{nFont, bColumnRow != 0, bTransparent != 0};
}

// Print Character and Print Text String: the point and the text pass their
// check together, so a text the module cannot take (too long for the packet,
// a character that would go out as 0) is refused like a point off the
// screen: before anything is remembered or sent.
template <typename Dialog, typename Params>
void runText(CommandHost& window, Dialog& dlg, const QString& text,
             bool (*check)(const Params&, Operator&),
             CommandResult (*procedure)(const Params&, CommandContext&))
{
    Params params;
    // Runs inside askPoints after OK. Both text and dlg are references, so this reads what was
    // just typed, and p[0] exists because exactly one pair of fields is passed below. The params
    // that pass the check are the same ones sent to the module.
    auto checkAll = [&](const std::vector<Point>& p) {
        params = Params{p[0], text.toStdString(),
                        textOptions(dlg.m_nFont, dlg.m_bColumnRow, dlg.m_bTransparent)};
        return check(params, window.op());
    };
    std::vector<Point> p;
    if (askPoints(window, dlg, {{&dlg.m_strX, &dlg.m_strY}}, p, checkAll))
        window.runCommand(procedure, params);
}

} // namespace

void onSetBackgroundColor(CommandHost& window)
{
    window.runCommand(setBackgroundColor, ColorParams{window.backgroundColor()});
}

void onSetForegroundColor(CommandHost& window)
{
    window.runCommand(setForegroundColor, ColorParams{window.foregroundColor()});
}

void onClearScreen(CommandHost& window)
{
    window.runCommand(clearScreen);
}

void onReadPixelColor(CommandHost& window)
{
    CPIxelDialog dlg(window.dialogParent());
    std::vector<Point> p;
    if (!askPoints(window, dlg, {{&dlg.m_strX, &dlg.m_strY}}, p))
        return;
    const PixelParams params{p[0]};
    std::optional<ColorRef> color;
    // The lambda keeps references to locals and color is read right after the call, so runCommand
    // has to finish the command before it returns. A lambda is used because the pixel value is
    // needed as well as the outcome.
    window.runCommand([&params, &color](CommandContext& ctx) {
        const CommandResult result = readPixelColor(params, ctx);
        color = result.values.pixel;
        return result.outcome;
    });
    // Without a pixel value the current foreground color is kept.
    if (color)
        window.setForegroundColor(*color);
}

void onGetDeviceInfo(CommandHost& window)
{
    QMessageBox box(
        QMessageBox::NoIcon, appinfo::kName, QStringLiteral("Repeat Device Info on Display?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, window.dialogParent());
    const int answer = box.exec();
    // No still runs the command, only without the repeat on the display; Cancel, or closing the
    // box, runs nothing.
    if (answer != QMessageBox::Yes && answer != QMessageBox::No)
        return;
    window.runCommand(getDeviceInfo, DeviceInfoParams{answer == QMessageBox::Yes});
}

void onPrintCharacter(CommandHost& window)
{
    CTextCharacterDialog dlg(window.dialogParent());
    // The parameter type is deduced from the check and the procedure, which must therefore agree
    // on it.
    runText(window, dlg, dlg.m_strCharacter, checkPrintCharacter, printCharacter);
}

void onPrintTextString(CommandHost& window)
{
    CPrintTextDialog dlg(window.dialogParent());
    runText(window, dlg, dlg.m_strText, checkPrintText, printTextString);
}

} // namespace tavrel
