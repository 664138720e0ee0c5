/*
 * Turns the card buttons into command runs. A handler first gathers what its command needs through
 * dialogs on the window's thread, and returns without running anything if the operator cancels. It
 * then packs the answers into a parameter struct and hands them with the procedure to
 * runCommand(), which returns when the command has ended. Commands that need just a file name
 * share runNamed().
 */
#include "running/ButtonHandlers.h"

#include "commands/sd/ReadFromFile.h"
#include "commands/sd/SdDisplayCommands.h"
#include "commands/sd/SdFileCommands.h"
#include "commands/sd/ViewDirectory.h"
#include "commands/transfer/FileTransfer.h"
#include "running/CommandHost.h"
#include "sd/CGetFilename1.h"
#include "sd/CGetFilenameDialog.h"
#include "sd/CReadSdDialog.h"
#include "sd/CWriteSdDialog.h"
#include "window/AppInfo.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tavrel {

namespace {

using NamedProcedure = CommandResult (*)(const SdFileParams&, CommandContext&);

// A card command that asks for one file name under `prompt`; nothing is sent
// when the dialog is cancelled.
void runNamed(CommandHost& window, const QString& prompt, NamedProcedure procedure)
{
    CGetFilename1 dlg(window.dialogParent());
    dlg.m_strPrompt = prompt;
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The temporary parameters may be passed by reference, since they live until runCommand()
    // returns and the procedure has ended by then.
    window.runCommand(procedure, SdFileParams{dlg.m_strFilename.toStdString()});
}

} // namespace

void onViewDirectory(CommandHost& window)
{
    // With no parameters to gather, the procedure goes straight to the std::function form of
    // runCommand().
    window.runCommand(viewDirectory);
}

void onOpenFileToWrite(CommandHost& window)
{
    runNamed(window, QStringLiteral("Enter filename to open for writing on SD card:"),
             openFileToWrite);
}

void onOpenFileToRead(CommandHost& window)
{
    runNamed(window, QStringLiteral("Enter filename to open for reading on SD card:"),
             openFileToRead);
}

void onCloseFile(CommandHost& window)
{
    window.runCommand(closeFile);
}

void onEraseFile(CommandHost& window)
{
    runNamed(window, QStringLiteral("Enter filename to ERASE on SD card:"), eraseFile);
}

void onRunProgram(CommandHost& window)
{
    runNamed(window, QStringLiteral("Enter binary program filename:"), runProgram);
}

void onWriteToFile(CommandHost& window)
{
    CWriteSdDialog dlg(window.dialogParent());
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The dialog's text is copied out of dlg here, so the command's thread never touches the
    // dialog.
    window.runCommand(writeToFile, WriteSdParams{dlg.m_strData.toStdString()});
}

void onReadFromFile(CommandHost& window)
{
    CReadSdDialog dlg(window.dialogParent());
    if (dlg.exec() != QDialog::Accepted)
        return;
    window.runCommand(readFromFile, ReadSdParams{dlg.m_nBytes});
}

void onShowBitmap(CommandHost& window)
{
    CGetFilenameDialog dlg(window.dialogParent());
    if (dlg.exec() != QDialog::Accepted)
        return;
    // X and Y go on as the texts typed, without being turned into numbers here.
    window.runCommand(showBitmap,
                      ShowBitmapParams{dlg.m_strFilename.toStdString(), dlg.m_strX.toStdString(),
                                       dlg.m_strY.toStdString()});
}

void onPrintScreen(CommandHost& window)
{
    QMessageBox question(QMessageBox::NoIcon, appinfo::kName,
                         QString::fromUtf8(kPrintScreenQuestion),
                         QMessageBox::Yes | QMessageBox::No, window.dialogParent());
    // Any answer but Yes ends here, before a file name is asked for; after Yes, cancelling the
    // name dialog still sends nothing.
    if (question.exec() != QMessageBox::Yes)
        return;
    runNamed(window, QStringLiteral("Enter destination Windows Bitmap (.bmp) filename:"),
             printScreen);
}

// The open-file dialog shows every file: "*.*" would hide names without a dot here.
void onSendFile(CommandHost& window)
{
    // Written before the file dialog opens, so the status window names the task while the operator
    // chooses.
    window.op().setStatus("Sending file to SD...");
    const QString path = QFileDialog::getOpenFileName(window.dialogParent(), QString(), QString(),
                                                      QStringLiteral("All Files (*)"));
    // An empty path means the dialog was cancelled, and no command is started.
    if (path.isEmpty())
        return;
    window.runCommand(sendFileToSd, TransferParams{path.toStdString()});
}

// The save dialog asks before replacing an existing file.
void onGetFile(CommandHost& window)
{
    window.op().setStatus("Getting file from SD...");
    const QString path = QFileDialog::getSaveFileName(window.dialogParent());
    if (path.isEmpty())
        return;
    // The path names the file on this computer that was chosen in the save dialog.
    window.runCommand(getFileFromSd, TransferParams{path.toStdString()});
}

} // namespace tavrel
