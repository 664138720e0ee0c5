/*
 * Declares one free function for each card or file transfer action; each takes the dialog by
 * reference, so the forward declaration below is enough and including this header does not pull in
 * the dialog's own.
 */
#pragma once

namespace tavrel {

class CTavrel_InterfaceDlg;

// The card and file transfer buttons.
void onViewDirectory(CTavrel_InterfaceDlg& window);
void onOpenFileToWrite(CTavrel_InterfaceDlg& window);
void onOpenFileToRead(CTavrel_InterfaceDlg& window);
void onWriteToFile(CTavrel_InterfaceDlg& window);
void onReadFromFile(CTavrel_InterfaceDlg& window);
void onCloseFile(CTavrel_InterfaceDlg& window);
void onEraseFile(CTavrel_InterfaceDlg& window);
void onShowBitmap(CTavrel_InterfaceDlg& window);
void onRunProgram(CTavrel_InterfaceDlg& window);
void onPrintScreen(CTavrel_InterfaceDlg& window);
void onSendFile(CTavrel_InterfaceDlg& window);
void onGetFile(CTavrel_InterfaceDlg& window);

} // namespace tavrel
