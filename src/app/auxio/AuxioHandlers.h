#pragma once

namespace tavrel {

class CTavrel_InterfaceDlg;

// The auxiliary I/O buttons. None of their dialogs remembers anything: each
// starts from its presets.
void onPlayTone(CTavrel_InterfaceDlg& window);
void onReadAdc(CTavrel_InterfaceDlg& window);
void onSetDac(CTavrel_InterfaceDlg& window);
void onSetPinStatus(CTavrel_InterfaceDlg& window);
void onGetPinStatus(CTavrel_InterfaceDlg& window);

} // namespace tavrel
