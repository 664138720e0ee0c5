#pragma once

class CTavrel_InterfaceDlg;

// Connects the main window's auxio buttons to their commands.
void installAuxioHandlers(CTavrel_InterfaceDlg& dlg);
