#pragma once

namespace tavrel {

class CTavrel_InterfaceDlg;

// Display Image: the picture dialog on remembered slot 1, then the transmission.
void onDisplayImage(CTavrel_InterfaceDlg& window);

} // namespace tavrel
