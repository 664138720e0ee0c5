#include "ButtonHandlers.h"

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

namespace tavrel {

void onPlayTone(CTavrel_InterfaceDlg& window)
{
    CPlayToneDialog dlg(&window);
    if (dlg.exec() == QDialog::Accepted)
        window.runCommand(playTone, ToneParams{dlg.m_strFrequency.toStdString(),
                                               dlg.m_strDuration.toStdString(),
                                               dlg.m_strAttenuation.toStdString()});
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
    if (dlg.exec() == QDialog::Accepted)
        window.runCommand(setDac, DacParams{dlg.m_nChannel, dlg.m_strValue.toStdString()});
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
