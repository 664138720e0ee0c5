#pragma once

class CTavrel_InterfaceDlg;

// Connects the main window's display buttons to their commands.
void installDisplayHandlers(CTavrel_InterfaceDlg& dlg);
