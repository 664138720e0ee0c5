#include "SdHandlers.h"

#include "AppInfo.h"
#include "CTavrel_InterfaceDlg.h"
#include "commands/sd/ReadFromFile.h"
#include "commands/sd/SdDisplayCommands.h"
#include "commands/sd/SdFileCommands.h"
#include "commands/sd/ViewDirectory.h"
#include "commands/transfer/FileTransfer.h"
#include "sd/CGetFilename1.h"
#include "sd/CGetFilenameDialog.h"
#include "sd/CReadSdDialog.h"
#include "sd/CWriteSdDialog.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

using namespace tavrel;

namespace {

using NamedProcedure = Outcome (*)(const SdFileParams&, CommandContext&);

// A card command that asks for one file name under `prompt`; nothing is sent
// when the dialog is cancelled.
void runNamed(CTavrel_InterfaceDlg& window, const QString& prompt, NamedProcedure procedure)
{
    CGetFilename1 dlg(&window);
    dlg.m_strPrompt = prompt;
    if (dlg.exec() != QDialog::Accepted)
        return;
    const SdFileParams params{dlg.m_strFilename.toStdString()};
    window.runCommand([&](CommandContext& ctx) { return procedure(params, ctx); });
}

void onWriteToFile(CTavrel_InterfaceDlg& window)
{
    CWriteSdDialog dlg(&window);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const WriteSdParams params{dlg.m_strData.toStdString()};
    window.runCommand([&](CommandContext& ctx) { return writeToFile(params, ctx); });
}

void onReadFromFile(CTavrel_InterfaceDlg& window)
{
    CReadSdDialog dlg(&window);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const ReadSdParams params{dlg.m_nBytes};
    window.runCommand([&](CommandContext& ctx) { return readFromFile(params, ctx); });
}

void onShowBitmap(CTavrel_InterfaceDlg& window)
{
    CGetFilenameDialog dlg(&window);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const ShowBitmapParams params{dlg.m_strFilename.toStdString(), dlg.m_strX.toStdString(),
                                  dlg.m_strY.toStdString()};
    window.runCommand([&](CommandContext& ctx) { return showBitmap(params, ctx); });
}

void onPrintScreen(CTavrel_InterfaceDlg& window)
{
    QMessageBox question(QMessageBox::NoIcon, AppInfo::kName,
                         QString::fromUtf8(kPrintScreenQuestion),
                         QMessageBox::Yes | QMessageBox::No, &window);
    if (question.exec() != QMessageBox::Yes)
        return;
    runNamed(window, QStringLiteral("Enter destination Windows Bitmap (.bmp) filename:"),
             printScreen);
}

// The open-file dialog shows every file: "*.*" would hide names without a dot here.
void onSendFile(CTavrel_InterfaceDlg& window)
{
    window.op().setStatus("Sending file to SD...");
    const QString path = QFileDialog::getOpenFileName(&window, QString(), QString(),
                                                      QStringLiteral("All Files (*)"));
    if (path.isEmpty())
        return;
    const TransferParams params{path.toStdString()};
    window.runCommand([&](CommandContext& ctx) { return sendFileToSd(params, ctx); });
}

// The save dialog asks before replacing an existing file.
void onGetFile(CTavrel_InterfaceDlg& window)
{
    window.op().setStatus("Getting file from SD...");
    const QString path = QFileDialog::getSaveFileName(&window);
    if (path.isEmpty())
        return;
    const TransferParams params{path.toStdString()};
    window.runCommand([&](CommandContext& ctx) { return getFileFromSd(params, ctx); });
}

void onButton(CTavrel_InterfaceDlg& window, int id, const std::function<void()>& handler)
{
    if (QPushButton* b = window.button(id))
        QObject::connect(b, &QPushButton::clicked, &window, handler);
}

} // namespace

void installSdHandlers(CTavrel_InterfaceDlg& dlg)
{
    CTavrel_InterfaceDlg* w = &dlg;
    onButton(dlg, 1040, [w] { w->runCommand(viewDirectory); });
    onButton(dlg, 1047, [w] {
        runNamed(*w, QStringLiteral("Enter filename to open for writing on SD card:"),
                 openFileToWrite);
    });
    onButton(dlg, 1048, [w] {
        runNamed(*w, QStringLiteral("Enter filename to open for reading on SD card:"),
                 openFileToRead);
    });
    onButton(dlg, 1049, [w] { onWriteToFile(*w); });
    onButton(dlg, 1050, [w] { onReadFromFile(*w); });
    onButton(dlg, 1051, [w] { w->runCommand(closeFile); });
    onButton(dlg, 1052, [w] {
        runNamed(*w, QStringLiteral("Enter filename to ERASE on SD card:"), eraseFile);
    });
    onButton(dlg, 1041, [w] { onShowBitmap(*w); });
    onButton(dlg, 1044,
             [w] { runNamed(*w, QStringLiteral("Enter binary program filename:"), runProgram); });
    onButton(dlg, 1046, [w] { onPrintScreen(*w); });
    onButton(dlg, 1056, [w] { onSendFile(*w); });
    onButton(dlg, 1055, [w] { onGetFile(*w); });
}
