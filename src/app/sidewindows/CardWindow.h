#pragma once

#include "commands/sd/CardListing.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tavrel {

class CommandHost;

// The "Card" window: the card's files as a table (name, size) read with View
// Directory, and the card commands on the selected files. Every operation
// runs through the main window's runner, so it logs in the status window as
// the buttons do, with the progress bar and Stop; the table is read again
// after each change. While the line is busy its actions are greyed, and one
// asked for by a key or a drop is refused with a message, the table kept as
// it was. A listing that does not parse is shown as text.
class CardWindow : public QDialog {
    Q_OBJECT
public:
    explicit CardWindow(CommandHost& window);

    QTableWidget* table() const { return m_table; }
    QPlainTextEdit* rawText() const { return m_raw; }
    QLabel* note() const { return m_note; }
    QStringList selectedNames() const;

    // The operations, as the buttons and keys run them.
    void refresh();
    void getSelected(const QString& folder); // into that PC folder
    void sendFiles(const QStringList& paths);
    void eraseSelected(); // asks once
    void showSelectedBitmap();
    void runSelectedProgram();

public slots:
    void chooseAndGet();
    void chooseAndSend();
    void toggleRawText();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* addButton(const QString& text, void (CardWindow::*slot)());
    void showListing(const CardListing& listing);

    CommandHost& m_window;
    QTableWidget* m_table;
    QPlainTextEdit* m_raw;
    QLabel* m_note;
    QPushButton* m_rawButton = nullptr;
};

} // namespace tavrel
