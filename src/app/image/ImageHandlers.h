#pragma once

class CTavrel_InterfaceDlg;

// Connects the main window's image buttons to their commands.
void installImageHandlers(CTavrel_InterfaceDlg& dlg);
