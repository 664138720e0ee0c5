/*
 * Runs the auxiliary I/O buttons: a handler shows its modal dialog, stops on anything but
 * Accepted, copies the fields into a parameter struct and passes that to runCommand. Tone and DAC
 * values are typed text and go through fits() first, while the ADC channel and the pin settings
 * come from fixed choices and are passed straight on. Reading the pin status takes no input and
 * has no dialog.
 */
#include "running/ButtonHandlers.h"

#include "CPlayToneDialog.h"
#include "CReadAdcDialog.h"
#include "CSetDacDialog.h"
#include "CSetPinDialog.h"
#include "auxio/FieldLimits.h"
#include "running/CommandHost.h"

#include "commands/auxio/GetPinStatus.h"
#include "commands/auxio/PlayTone.h"
#include "commands/auxio/ReadAdc.h"
#include "commands/auxio/SetDac.h"
#include "commands/auxio/SetPinStatus.h"

namespace tavrel {

namespace {

// A value its packet field cannot carry is refused before anything is sent:
// a box says which and what fits, the status window keeps it.
bool fits(CommandHost& window, const std::vector<FieldLimit>& fields)
{
    // Only the first bad field is reported, so a second one shows up after the first has been
    // corrected.
    const std::string refusal = limitRefusal(fields);
    if (refusal.empty())
        return true;
    window.op().setStatus(refusal);
    window.op().message(refusal);
    return false;
}

} // namespace

void onPlayTone(CommandHost& window)
{
    CPlayToneDialog dlg(window.dialogParent());
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Copied once, so the text that is checked is the same text the command receives.
    const ToneParams params{dlg.m_strFrequency.toStdString(), dlg.m_strDuration.toStdString(),
                            dlg.m_strAttenuation.toStdString()};
    if (fits(window, toneLimits(params.frequency, params.duration, params.attenuation)))
        window.runCommand(playTone, params);
}

void onReadAdc(CommandHost& window)
{
    CReadAdcDialog dlg(window.dialogParent());
    if (dlg.exec() == QDialog::Accepted)
        window.runCommand(readAdc, AdcParams{dlg.m_nChannel});
}

void onSetDac(CommandHost& window)
{
    CSetDacDialog dlg(window.dialogParent());
    if (dlg.exec() != QDialog::Accepted)
        return;
    const DacParams params{dlg.m_nChannel, dlg.m_strValue.toStdString()};
    if (fits(window, dacLimits(params.value)))
        window.runCommand(setDac, params);
}

void onSetPinStatus(CommandHost& window)
{
    CSetPinDialog dlg(window.dialogParent());
    // m_nPin is 0 until OK stores 16 to 23, so it is read only after Accepted.
    if (dlg.exec() == QDialog::Accepted)
        window.runCommand(setPinStatus, PinParams{dlg.m_nPin, dlg.m_nDirection, dlg.m_nState});
}

void onGetPinStatus(CommandHost& window)
{
    window.runCommand(getPinStatus);
}

} // namespace tavrel
