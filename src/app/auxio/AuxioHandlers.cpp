#include "ButtonHandlers.h"

#include "CPlayToneDialog.h"
#include "CReadAdcDialog.h"
#include "CSetDacDialog.h"
#include "CSetPinDialog.h"
#include "CTavrel_InterfaceDlg.h"
#include "auxio/FieldLimits.h"

#include "commands/auxio/GetPinStatus.h"
#include "commands/auxio/PlayTone.h"
#include "commands/auxio/ReadAdc.h"
#include "commands/auxio/SetDac.h"
#include "commands/auxio/SetPinStatus.h"

namespace tavrel {

namespace {

// A value its packet field cannot carry is refused before anything is sent:
// a box says which and what fits, the status window keeps it.
bool fits(CTavrel_InterfaceDlg& window, const std::vector<FieldLimit>& fields)
{
    const std::string refusal = limitRefusal(fields);
    if (refusal.empty())
        return true;
    window.op().setStatus(refusal);
    window.op().message(refusal);
    return false;
}

} // namespace

void onPlayTone(CTavrel_InterfaceDlg& window)
{
    CPlayToneDialog dlg(&window);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const ToneParams params{dlg.m_strFrequency.toStdString(), dlg.m_strDuration.toStdString(),
                            dlg.m_strAttenuation.toStdString()};
    if (fits(window, toneLimits(params.frequency, params.duration, params.attenuation)))
        window.runCommand(playTone, params);
}

void onReadAdc(CTavrel_InterfaceDlg& window)
{
    CReadAdcDialog dlg(&window);
    if (dlg.exec() == QDialog::Accepted)
        window.runCommand(readAdc, AdcParams{dlg.m_nChannel});
}

void onSetDac(CTavrel_InterfaceDlg& window)
{
    CSetDacDialog dlg(&window);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const DacParams params{dlg.m_nChannel, dlg.m_strValue.toStdString()};
    if (fits(window, dacLimits(params.value)))
        window.runCommand(setDac, params);
}

void onSetPinStatus(CTavrel_InterfaceDlg& window)
{
    CSetPinDialog dlg(&window);
    if (dlg.exec() == QDialog::Accepted)
        window.runCommand(setPinStatus, PinParams{dlg.m_nPin, dlg.m_nDirection, dlg.m_nState});
}

void onGetPinStatus(CTavrel_InterfaceDlg& window)
{
    window.runCommand(getPinStatus);
}

} // namespace tavrel
