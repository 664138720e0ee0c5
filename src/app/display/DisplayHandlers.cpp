#include "DisplayHandlers.h"

#include "CTavrel_InterfaceDlg.h"

void installDisplayHandlers(CTavrel_InterfaceDlg& /*dlg*/) {}
