#pragma once

class CTavrel_InterfaceDlg;

// Display Image: the picture dialog on remembered slot 1, then the transmission.
void onDisplayImage(CTavrel_InterfaceDlg& window);
