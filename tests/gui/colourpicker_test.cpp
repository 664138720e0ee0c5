// The colour button offscreen: its colour, its swatch, and what it tells its
// window about the popup it opens.
#include "colourpicker/CXColourPicker.h"
#include "colourpicker/CXColourPopup.h"

#include <QApplication>
#include <QColorDialog>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace tavrel::test {

namespace {

// Red is the lowest byte and blue the third, so rgb(18, 52, 86) is 0x563412. The arguments are not
// masked and must be 0 to 255.
constexpr ColorRef rgb(int r, int g, int b)
{
    return static_cast<ColorRef>(r | (g << 8) | (b << 16));
}

// A point well inside the swatch of a 120 x 27 button.
const QPoint kSwatchPoint(40, 13);

// Set in initTestCase() from what qInstallMessageHandler() returns; dropGrabWarnings passes on to
// it every message it does not drop.
QtMessageHandler g_previousHandler = nullptr;
// The offscreen platform has no grabs and says so on every grab.
void dropGrabWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!text.startsWith(QLatin1String("This plugin does not support")))
        g_previousHandler(type, context, text);
}

// Sends the move straight to the popup instead of moving the real pointer, with no button held, so
// it acts as a plain hover over the centre of the cell.
void moveTo(CXColourPopup& popup, int row, int col)
{
    const QPoint local = popup.cellRect(row, col).center();
    QMouseEvent e(QEvent::MouseMove, local, popup.mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&popup, &e);
}

// Reads the colour as painted, not as stored. grab() renders the widget itself, so this shows the
// right colour even if no repaint had happened; PaintCounter covers that side.
QColor swatchColour(CXColourPicker& picker)
{
    return picker.grab().toImage().pixelColor(kSwatchPoint);
}

// Counts paints, to tell a repaint done at once from one merely scheduled.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the event go on to the widget, which still paints as usual.
        return false;
    }
};

} // namespace

// Each test gets a fresh window with one picker in it, and compares m_heard with the exact
// sequence of signals expected.
class ColourPickerTest : public QObject {
    Q_OBJECT

    QWidget* m_window = nullptr;
    CXColourPicker* m_picker = nullptr;
    QStringList m_heard; // what the window was told, in order

    // Makes a picker as a child of m_window and records its five signals in m_heard. The object
    // name is a number in text form, and it is the id the signals carry, as in "opened 255,0,0
    // 1010".
    CXColourPicker* addPicker(const QString& id, int y)
    {
        auto* picker = new CXColourPicker(m_window);
        picker->setObjectName(id);
        picker->setGeometry(20, y, 120, 27);
        picker->show();
        // Builds one recording slot per signal. The returned lambda copies the pointer to the
        // literal, which stays valid, and its own id is the number from the signal, hiding the
        // QString parameter outside.
        auto note = [this](const char* what) {
            return [this, what](ColorRef c, int id) {
                // Takes the colour apart in the order rgb() packs it: red, green, blue from the
                // lowest byte up.
                m_heard << QStringLiteral("%1 %2,%3,%4 %5")
                               .arg(QLatin1String(what))
                               .arg(c & 255)
                               .arg((c >> 8) & 255)
                               .arg((c >> 16) & 255)
                               .arg(id);
            };
        };
        connect(picker, &CXColourPicker::colorChange, this, note("change"));
        connect(picker, &CXColourPicker::popupOpened, this, note("opened"));
        connect(picker, &CXColourPicker::popupClosed, this, note("closed"));
        connect(picker, &CXColourPicker::colorAccept, this, note("accept"));
        connect(picker, &CXColourPicker::colorCancel, this, note("cancel"));
        return picker;
    }

    CXColourPopup* openPopup(CXColourPicker& picker)
    {
        // click() returns with the popup still open, so it can be found among the picker's
        // children right away.
        picker.click();
        auto popups = picker.findChildren<CXColourPopup*>();
        // A closed popup stays a child until its deferred deletion runs, so the newest one is the
        // last in the list.
        return popups.isEmpty() ? nullptr : popups.last();
    }

private slots:
    void initTestCase() { g_previousHandler = qInstallMessageHandler(dropGrabWarnings); }
    void init()
    {
        m_window = new QWidget;
        m_window->setGeometry(100, 100, 300, 200);
        m_picker = addPicker(QStringLiteral("1010"), 30);
        m_window->show();
        // Grabs and screen positions are checked later, so the test waits until the window is
        // really up.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_heard.clear();
    }
    void cleanup()
    {
        // Takes the pickers and their popups with it, as they are its children.
        delete m_window;
        m_window = nullptr;
    }

    void startsWhiteAndShowsANewColourAtOnce()
    {
        QCOMPARE(m_picker->GetColor(), rgb(255, 255, 255));
        QCOMPARE(swatchColour(*m_picker), QColor(255, 255, 255));
        PaintCounter counter;
        // Installed after the first grab, so that paint is not counted and whatever is counted
        // stems from SetColor().
        m_picker->installEventFilter(&counter);
        m_picker->SetColor(rgb(18, 52, 86));
        // Must come before the next swatchColour(), whose grab paints too. The event loop has not
        // run since SetColor(), so a merely scheduled repaint would leave the count at 0.
        QVERIFY(counter.paints > 0);
        QCOMPARE(m_picker->GetColor(), rgb(18, 52, 86));
        QCOMPARE(swatchColour(*m_picker), QColor(18, 52, 86));
    }

    void disabledShowsNoSwatchAndHoldsGrey()
    {
        m_picker->SetColor(rgb(18, 52, 86));
        m_picker->setEnabled(false);
        // While disabled the button reports grey 192 and paints its swatch area in the plain
        // button colour. The colour set before is kept aside and comes back on enabling.
        QCOMPARE(m_picker->GetColor(), rgb(192, 192, 192));
        QCOMPARE(swatchColour(*m_picker), m_picker->palette().color(QPalette::Button));
        m_picker->setEnabled(true);
        QCOMPARE(m_picker->GetColor(), rgb(18, 52, 86));
        QCOMPARE(swatchColour(*m_picker), QColor(18, 52, 86));
    }

    // Only the button's own state counts: a window disabled around it leaves
    // the colour it holds alone.
    void disabledWindowKeepsTheColour()
    {
        m_picker->SetColor(rgb(18, 52, 86));
        m_window->setEnabled(false);
        QCOMPARE(m_picker->GetColor(), rgb(18, 52, 86));
        m_window->setEnabled(true);
        QCOMPARE(m_picker->GetColor(), rgb(18, 52, 86));
    }

    void clickOpensThePopupJustBelow()
    {
        m_picker->SetColor(rgb(0, 0, 0));
        CXColourPopup* popup = openPopup(*m_picker);
        QVERIFY(popup);
        // 27 is the button's height from addPicker(), so the popup's top left corner meets the
        // button's bottom left.
        QCOMPARE(popup->pos(), m_picker->mapToGlobal(QPoint(0, 27)));
        // The popup opens with the cell of the button's present colour chosen; black is at row 6,
        // column 0.
        QCOMPARE(popup->chosenRow(), 6);
        QCOMPARE(popup->chosenCol(), 0);
        QCOMPARE(m_heard, QStringList{"opened 0,0,0 1010"});
    }

    void hoverLeavesTheColourAndAcceptTakesTheNewOne()
    {
        m_picker->SetColor(rgb(255, 0, 0));
        QPointer<CXColourPopup> popup = openPopup(*m_picker);
        moveTo(*popup, 4, 5); // Blue
        QCOMPARE(m_picker->GetColor(), rgb(255, 0, 0));
        QTest::keyClick(popup.data(), Qt::Key_Return);
        QCOMPARE(m_picker->GetColor(), rgb(0, 0, 255));
        QCOMPARE(swatchColour(*m_picker), QColor(0, 0, 255));
        // The order is part of the contract: closed comes before accept, and change comes last.
        // All three already carry the new colour.
        QCOMPARE(m_heard, (QStringList{"opened 255,0,0 1010", "closed 0,0,255 1010",
                                       "accept 0,0,255 1010", "change 0,0,255 1010"}));
        // The popup is deleted through a posted event, which this call delivers at once; only then
        // does the QPointer turn null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(popup.isNull());
    }

    void acceptingTheSameColourSendsNoChange()
    {
        CXColourPopup* popup = openPopup(*m_picker);
        moveTo(*popup, 6, 7); // White, which the button already has
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(m_heard, (QStringList{"opened 255,255,255 1010", "closed 255,255,255 1010",
                                       "accept 255,255,255 1010"}));
    }

    void releaseOutsideCancelsWithTheStartColour()
    {
        m_picker->SetColor(rgb(255, 0, 0));
        CXColourPopup* popup = openPopup(*m_picker);
        // Blue is hovered first, so the cancel has a pending choice to discard.
        moveTo(*popup, 4, 5);
        // A click back on the button lands outside the popup.
        const QPoint onButton = m_picker->mapToGlobal(QPoint(10, 10));
        // The event goes to the popup in the popup's own coordinates. The point is 10 pixels down
        // a button 27 high, so it lies 17 pixels above the popup's top edge.
        QMouseEvent release(QEvent::MouseButtonRelease, popup->mapFromGlobal(onButton), onButton,
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(popup, &release);
        QCOMPARE(m_picker->GetColor(), rgb(255, 0, 0));
        QCOMPARE(m_heard, (QStringList{"opened 255,0,0 1010", "closed 255,0,0 1010",
                                       "cancel 255,0,0 1010"}));
    }

    // A custom colour defined through the first button must appear in that button's next popup and
    // stay white in the other's.
    void customColoursStayWithTheirButton()
    {
        CXColourPicker* other = addPicker(QStringLiteral("1011"), 100);
        CXColourPopup* popup = openPopup(*m_picker);
        moveTo(*popup, 10, 0);
        // Queued before the key press, because the chooser opened by it blocks; the timer then
        // fires inside the chooser's own event loop.
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            // QColorDialog keeps its custom colours for the whole program, so keeping them apart
            // per button has to be the picker's work.
            QColorDialog::setCustomColor(0, QColor(1, 2, 3));
            dlg->accept();
        });
        QTest::keyClick(popup, Qt::Key_Return); // the chooser's OK ends the palette

        auto firstCustomCell = [](CXColourPopup* p) {
            return p->grab().toImage().pixelColor(p->cellRect(11, 0).center());
        };
        // The other button is opened first, straight after the chooser was used, when a leaked
        // custom colour would show.
        popup = openPopup(*other);
        QCOMPARE(firstCustomCell(popup), QColor(255, 255, 255));
        // Escape closes this popup before the next one is opened.
        QTest::keyClick(popup, Qt::Key_Escape);
        popup = openPopup(*m_picker);
        QCOMPARE(firstCustomCell(popup), QColor(1, 2, 3));
        QTest::keyClick(popup, Qt::Key_Escape);
    }
};

} // namespace tavrel::test

QTEST_MAIN(tavrel::test::ColourPickerTest)
#include "colourpicker_test.moc"
