/*
 * Lists the card's files in a table and runs card commands on the selected ones. Buttons, keys and
 * drops lead to the same methods, which hand a lambda to the host's runner and act on the Outcome
 * it returns. Work on several files is one run per file, in order, with names checked or the user
 * asked before the first. Sending and erasing end in refresh(), which passes a new listing to
 * showListing(); that rebuilds the table or falls back to the plain text.
 */
#include "sidewindows/CardWindow.h"

#include "commands/sd/SdDisplayCommands.h"
#include "commands/sd/SdFileCommands.h"
#include "commands/transfer/FileTransfer.h"
#include "commands/transfer/TransferName.h"
#include "files/LocalFile.h"
#include "protocol/ForwardingOperator.h"
#include "running/CommandHost.h"
#include "running/LineRunner.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavrel {

namespace {

// A run of several files would stop for an OK after each closing "File
// receive complete." or "File transmit complete." box: its words end the
// status window instead, as each file's verdict line. Aborts and refusals
// still show their boxes.
class CompletionInStatus : public ForwardingOperator {
public:
    using ForwardingOperator::ForwardingOperator;
    // The comparison is with the whole text, so a message worded even slightly differently still
    // opens its box. The line break goes first because the verdict follows whatever the status
    // window already holds; the caption is dropped.
    void message(const std::string& text, const std::string& caption) override
    {
        if (text == "File receive complete." || text == "File transmit complete.")
            m_op.appendStatus("\r\n" + text);
        else
            m_op.message(text, caption);
    }
};

} // namespace

CardWindow::CardWindow(CommandHost& window)
    : QDialog(window.dialogParent()), m_window(window), m_table(new QTableWidget(0, 2, this)),
      m_raw(new QPlainTextEdit(this)), m_note(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Card"));
    setObjectName(QStringLiteral("cardWindow"));
    setAcceptDrops(true);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size")});
    m_table->setAccessibleName(QStringLiteral("Card files"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_raw->setReadOnly(true);
    m_raw->setAccessibleName(QStringLiteral("Listing as text"));
    m_raw->hide();

    auto* buttons = new QHBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addWidget(m_table);
    layout->addWidget(m_raw);
    layout->addLayout(buttons);
    const std::pair<QString, void (CardWindow::*)()> actions[] = {
        {QStringLiteral("Refresh"), &CardWindow::refresh},
        {QStringLiteral("Get..."), &CardWindow::chooseAndGet},
        {QStringLiteral("Send..."), &CardWindow::chooseAndSend},
        {QStringLiteral("Erase"), &CardWindow::eraseSelected},
        {QStringLiteral("Show Bitmap"), &CardWindow::showSelectedBitmap},
        {QStringLiteral("Run Program"), &CardWindow::runSelectedProgram},
        {QStringLiteral("Text"), &CardWindow::toggleRawText},
    };
    // The Text button is recognised by its slot, not by its label or place. Its entry must stay in
    // the table above, since m_rawButton is used without a check right after the loop.
    for (const auto& [text, slot] : actions) {
        QPushButton* b = addButton(text, slot);
        buttons->addWidget(b);
        if (slot == &CardWindow::toggleRawText)
            m_rawButton = b;
    }
    m_rawButton->setCheckable(true);
    // The card's actions are grey while the line is busy; the Text button
    // only shows what is here.
    connect(&m_window.runner(), &LineRunner::busyChanged, this, [this](bool busy) {
        for (QPushButton* b : findChildren<QPushButton*>())
            b->setEnabled(!busy || b == m_rawButton);
    });
    resize(460, 420);
}

QPushButton* CardWindow::addButton(const QString& text, void (CardWindow::*slot)())
{
    auto* b = new QPushButton(text, this);
    b->setAccessibleName(text);
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // take Return as a click before keyPressEvent() could start a Get.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    return b;
}

// Looks only at the name column, which stands for the row because whole rows are selected. The
// names come in table order, top to bottom, whatever order they were clicked in; Get and Erase
// work through them in that order.
QStringList CardWindow::selectedNames() const
{
    QStringList names;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (m_table->item(row, 0) && m_table->item(row, 0)->isSelected())
            names << m_table->item(row, 0)->text();
    }
    return names;
}

// The lambda fills a local by reference, which relies on run() not returning before the command
// has ended.
void CardWindow::refresh()
{
    CardListing listing;
    const Outcome outcome =
        m_window.runner().run(QStringLiteral("Refresh"), [&listing](CommandContext& ctx) {
            listing = listCard(ctx);
            return listing.outcome;
        });
    // All three conditions are needed: a refusal that still brought text or files goes on to
    // showListing().
    if (outcome == Outcome::Refused && !listing.files && listing.text.empty())
        return; // the line was busy: the table stays as it was
    showListing(listing);
}

// Replaces the whole table, so the selection is lost. Without parsed files the table stays empty
// and the text pane is opened; a later good listing does not close it again, the Text button does.
void CardWindow::showListing(const CardListing& listing)
{
    m_raw->setPlainText(QString::fromStdString(listing.text).replace(QStringLiteral("\r\n"), "\n"));
    m_table->setRowCount(0);
    if (!listing.files) {
        m_note->setText(listing.outcome == Outcome::Done
                            ? QStringLiteral("The listing is not in the usual form; shown as text.")
                            : QStringLiteral("The listing did not come whole; shown as text."));
        m_raw->show();
        m_rawButton->setChecked(true);
        return;
    }
    // An empty list of files is still a parsed listing: the note reads "0 files" and the text pane
    // is left as it was.
    const std::size_t count = listing.files->size();
    m_note->setText(
        (count == 1 ? QStringLiteral("%1 file") : QStringLiteral("%1 files")).arg(count));
    for (const CardFile& file : *listing.files) {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        m_table->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(file.name)));
        auto* size = new QTableWidgetItem(QString::number(file.size));
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(row, 1, size);
    }
}

// Every name is checked before anything is transferred, so one refused name stops the whole batch.
// After that the first file that does not end as Done stops the rest: with three files and a
// failure on the second, the first stays fetched and the third is not tried. An empty folder, as
// from a cancelled chooser, does nothing.
void CardWindow::getSelected(const QString& folder)
{
    const QStringList names = selectedNames();
    if (names.isEmpty() || folder.isEmpty())
        return;
    QStringList refused;
    for (const QString& name : names) {
        if (const std::string why = fetchRefusal(name.toStdString()); !why.empty())
            refused << name + ": " + QString::fromStdString(why);
    }
    if (!refused.isEmpty()) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Nothing was fetched:\n") + refused.join('\n'));
        return;
    }
    for (const QString& name : names) {
        const std::string pcFile = (folder + "/" + name).toStdString();
        const Outcome outcome =
            m_window.runner().run(QStringLiteral("Get"), [&](CommandContext& ctx) {
                // The wrapper and the context built on it live only for this one call; port and
                // clock are the runner's own, and only the operator is exchanged.
                CompletionInStatus quiet(ctx.op);
                CommandContext quietCtx{ctx.port, ctx.clock, quiet};
                return getFileFromSd(TransferParams{pcFile}, quietCtx);
            });
        if (outcome != Outcome::Done)
            return;
    }
}

// Checks the name part of each path first, as getSelected() does with the card names. An empty
// list sends nothing and only reads the card again.
void CardWindow::sendFiles(const QStringList& paths)
{
    QStringList refused;
    for (const QString& path : paths) {
        const std::string name = fileNameOf(path.toStdString());
        const std::string why = transferNameRefusal(name);
        if (!why.empty())
            refused << QString::fromStdString(name + ": " + why);
    }
    if (!refused.isEmpty()) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Nothing was sent:\n") + refused.join('\n'));
        return;
    }
    for (const QString& path : paths) {
        const Outcome outcome =
            m_window.runner().run(QStringLiteral("Send"), [&](CommandContext& ctx) {
                CompletionInStatus quiet(ctx.op);
                CommandContext quietCtx{ctx.port, ctx.clock, quiet};
                return sendFileToSd(TransferParams{path.toStdString()}, quietCtx);
            });
        if (outcome == Outcome::Refused && m_window.runner().busy())
            return; // said in a box; nothing of it ran
        // Leaves the loop instead of returning, because files sent before the failure may already
        // be on the card and the table has to show them.
        if (outcome != Outcome::Done)
            break;
    }
    refresh();
}

// Unlike a transfer, one file that cannot be erased does not stop the others; the refresh at the
// end shows what is left.
void CardWindow::eraseSelected()
{
    const QStringList names = selectedNames();
    if (names.isEmpty())
        return;
    const auto answer = QMessageBox::question(
        this, windowTitle(),
        QStringLiteral("Erase %1 from the card?\n%2").arg(names.size()).arg(names.join(", ")));
    if (answer != QMessageBox::Yes)
        return;
    for (const QString& name : names) {
        const Outcome outcome =
            m_window.runner().run(QStringLiteral("Erase"), [&](CommandContext& ctx) {
                return eraseFile(SdFileParams{name.toStdString()}, ctx);
            });
        // Outcome::Refused alone is not enough to give up: with the line free the refusal
        // concerned this file, and the next is still tried. A busy line would refuse the others
        // too, and the refresh as well.
        if (outcome == Outcome::Refused && m_window.runner().busy())
            return;
    }
    refresh();
}

// Needs exactly one selected row; with none or several, nothing happens and no message appears.
void CardWindow::showSelectedBitmap()
{
    const QStringList names = selectedNames();
    if (names.size() == 1)
        m_window.runner().run(QStringLiteral("Show Bitmap"), [&](CommandContext& ctx) {
            return showBitmap(ShowBitmapParams{names.first().toStdString()}, ctx);
        });
}

void CardWindow::runSelectedProgram()
{
    const QStringList names = selectedNames();
    if (names.size() == 1)
        m_window.runner().run(QStringLiteral("Run Program"), [&](CommandContext& ctx) {
            return runProgram(SdFileParams{names.first().toStdString()}, ctx);
        });
}

void CardWindow::chooseAndGet()
{
    // Checked before the folder chooser opens, so the user is not asked for a folder that would go
    // unused.
    if (selectedNames().isEmpty())
        return;
    getSelected(QFileDialog::getExistingDirectory(this, QStringLiteral("Get into folder")));
}

void CardWindow::chooseAndSend()
{
    sendFiles(QFileDialog::getOpenFileNames(this, QStringLiteral("Send to card"), QString(),
                                            QStringLiteral("All Files (*.*)")));
}

void CardWindow::toggleRawText()
{
    m_raw->setVisible(!m_raw->isVisible());
    // A click has already flipped the checkable button, and showListing() can open the pane
    // without a click; setting the mark from the pane keeps the two in step.
    m_rawButton->setChecked(m_raw->isVisible());
}

void CardWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Any URL is let in here, web addresses included; dropEvent() then keeps only those that name
    // local files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CardWindow::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    event->acceptProposedAction();
    sendFiles(paths);
}

// Keys do not pass through the buttons, so they act even while those are grey, and the runner then
// has to refuse. Other keys go to QDialog, which keeps Escape closing the window.
void CardWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        chooseAndGet();
        return;
    case Qt::Key_Delete:
        eraseSelected();
        return;
    case Qt::Key_F5:
        refresh();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace tavrel
