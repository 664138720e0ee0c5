#include "SdHandlers.h"

#include "CTavrel_InterfaceDlg.h"

void installSdHandlers(CTavrel_InterfaceDlg& /*dlg*/) {}
