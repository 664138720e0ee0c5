#include "DisplayHandlers.h"

#include "AppInfo.h"
#include "CPIxelDialog.h"
#include "CPrintTextDialog.h"
#include "CTavrel_InterfaceDlg.h"
#include "CTextCharacterDialog.h"
#include "DrawingHandlers.h"

#include "commands/display/DeviceInfo.h"
#include "commands/display/PrintCharacter.h"
#include "commands/display/PrintTextString.h"
#include "commands/display/ReadPixelColor.h"
#include "commands/display/SetColor.h"

#include <QMessageBox>
#include <QPushButton>

using namespace tavrel;

namespace {

constexpr int kSlot = 1; // the one point of the pixel and text commands

void onSetBackgroundColor(CTavrel_InterfaceDlg& window)
{
    const ColorParams params{window.backgroundColor()};
    window.runCommand([&params](CommandContext& ctx) { return setBackgroundColor(params, ctx); });
}

void onSetForegroundColor(CTavrel_InterfaceDlg& window)
{
    const ColorParams params{window.foregroundColor()};
    window.runCommand([&params](CommandContext& ctx) { return setForegroundColor(params, ctx); });
}

void onReadPixelColor(CTavrel_InterfaceDlg& window)
{
    CPIxelDialog dlg(&window);
    dlg.m_strX = window.coords().x(kSlot);
    dlg.m_strY = window.coords().y(kSlot);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const PixelParams params{toPoint(dlg.m_strX, dlg.m_strY)};
    if (!checkBounds({params.at}, window.op()))
        return;
    window.coords().set(kSlot, dlg.m_strX, dlg.m_strY);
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
    const DeviceInfoParams params{answer == QMessageBox::Yes};
    window.runCommand([&params](CommandContext& ctx) { return getDeviceInfo(params, ctx); });
}

TextOptions textOptions(int nFont, int bColumnRow, int bTransparent)
{
    return TextOptions{nFont, bColumnRow != 0, bTransparent != 0};
}

void onPrintCharacter(CTavrel_InterfaceDlg& window)
{
    CTextCharacterDialog dlg(&window);
    dlg.m_strX = window.coords().x(kSlot);
    dlg.m_strY = window.coords().y(kSlot);
    dlg.m_strCharacter = QStringLiteral("R");
    if (dlg.exec() != QDialog::Accepted)
        return;
    const CharacterParams params{toPoint(dlg.m_strX, dlg.m_strY), dlg.m_strCharacter.toStdString(),
                                 textOptions(dlg.m_nFont, dlg.m_bColumnRow, dlg.m_bTransparent)};
    if (!checkPrintCharacter(params, window.op()))
        return;
    window.coords().set(kSlot, dlg.m_strX, dlg.m_strY);
    window.runCommand([&params](CommandContext& ctx) { return printCharacter(params, ctx); });
}

void onPrintTextString(CTavrel_InterfaceDlg& window)
{
    CPrintTextDialog dlg(&window);
    dlg.m_strX = window.coords().x(kSlot);
    dlg.m_strY = window.coords().y(kSlot);
    dlg.m_strText = QStringLiteral("Enter Text Here.");
    if (dlg.exec() != QDialog::Accepted)
        return;
    const PrintTextParams params{toPoint(dlg.m_strX, dlg.m_strY), dlg.m_strText.toStdString(),
                                 textOptions(dlg.m_nFont, dlg.m_bColumnRow, dlg.m_bTransparent)};
    // A text too long for the packet, or with a character that would go out
    // as 0, is refused like a point off the screen: before anything is
    // remembered or sent.
    if (!checkPrintText(params, window.op()))
        return;
    window.coords().set(kSlot, dlg.m_strX, dlg.m_strY);
    window.runCommand([&params](CommandContext& ctx) { return printTextString(params, ctx); });
}

void connectButton(CTavrel_InterfaceDlg& window, int id, void (*handler)(CTavrel_InterfaceDlg&))
{
    QPushButton* b = window.button(id);
    if (!b)
        return;
    QObject::connect(b, &QPushButton::clicked, &window, [&window, handler] { handler(window); });
}

} // namespace

void installDisplayHandlers(CTavrel_InterfaceDlg& dlg)
{
    connectButton(dlg, 1013, onSetBackgroundColor);
    connectButton(dlg, 1054, onSetForegroundColor);
    connectButton(dlg, 1014, onReadPixelColor);
    connectButton(dlg, 1034, onGetDeviceInfo);
    connectButton(dlg, 1008, onSetPixel);
    connectButton(dlg, 1009, onDrawLine);
    connectButton(dlg, 1017, onDrawTriangle);
    connectButton(dlg, 1020, onDrawCircle);
    connectButton(dlg, 1033, onDrawRectangle);
    connectButton(dlg, 1032, onDrawPolyline);
    connectButton(dlg, 1022, onPrintCharacter);
    connectButton(dlg, 1023, onPrintTextString);
}
