#include "ImageHandlers.h"

#include "CTavrel_InterfaceDlg.h"

void installImageHandlers(CTavrel_InterfaceDlg& /*dlg*/) {}
