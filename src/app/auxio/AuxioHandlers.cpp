#include "AuxioHandlers.h"

#include "CPlayToneDialog.h"
#include "CReadAdcDialog.h"
#include "CSetDacDialog.h"
#include "CSetPinDialog.h"
#include "CTavrel_InterfaceDlg.h"

#include "commands/auxio/GetPinStatus.h"
#include "commands/auxio/PlayTone.h"
#include "commands/auxio/ReadAdc.h"
#include "commands/auxio/SetDac.h"
#include "commands/auxio/SetPinStatus.h"

#include <QPushButton>

using namespace tavrel;

namespace {

// None of these dialogs remembers anything: each starts from its presets.

void onPlayTone(CTavrel_InterfaceDlg& main)
{
    CPlayToneDialog dlg(&main);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const ToneParams params{dlg.m_strFrequency.toStdString(), dlg.m_strDuration.toStdString(),
                            dlg.m_strAttenuation.toStdString()};
    main.runCommand([&params](CommandContext& ctx) { return playTone(params, ctx); });
}

void onReadAdc(CTavrel_InterfaceDlg& main)
{
    CReadAdcDialog dlg(&main);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const AdcParams params{dlg.m_nChannel};
    main.runCommand([&params](CommandContext& ctx) { return readAdc(params, ctx); });
}

void onSetDac(CTavrel_InterfaceDlg& main)
{
    CSetDacDialog dlg(&main);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const DacParams params{dlg.m_nChannel, dlg.m_strValue.toStdString()};
    main.runCommand([&params](CommandContext& ctx) { return setDac(params, ctx); });
}

void onSetPinStatus(CTavrel_InterfaceDlg& main)
{
    CSetPinDialog dlg(&main);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const PinParams params{dlg.m_nPin, dlg.m_nDirection, dlg.m_nState};
    main.runCommand([&params](CommandContext& ctx) { return setPinStatus(params, ctx); });
}

void connectButton(CTavrel_InterfaceDlg& main, int id, void (*handler)(CTavrel_InterfaceDlg&))
{
    QPushButton* b = main.button(id);
    if (!b)
        return;
    QObject::connect(b, &QPushButton::clicked, &main, [&main, handler] { handler(main); });
}

} // namespace

void installAuxioHandlers(CTavrel_InterfaceDlg& dlg)
{
    connectButton(dlg, 1057, onPlayTone);
    connectButton(dlg, 1058, onReadAdc);
    connectButton(dlg, 1059, onSetDac);
    connectButton(dlg, 1060, onSetPinStatus);
    connectButton(dlg, 1061, [](CTavrel_InterfaceDlg& main) { main.runCommand(getPinStatus); });
}
