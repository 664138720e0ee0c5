#pragma once

class CTavrel_InterfaceDlg;

// Connects the main window's sd buttons to their commands.
void installSdHandlers(CTavrel_InterfaceDlg& dlg);
