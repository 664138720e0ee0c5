#include "AuxioHandlers.h"

#include "CTavrel_InterfaceDlg.h"

void installAuxioHandlers(CTavrel_InterfaceDlg& /*dlg*/) {}
