// The palette popup driven offscreen: pointer, keys, the chooser, its picture.
#include "colourpicker/CXColourPopup.h"
#include "colourpicker/ColourPalette.h"

#include <QApplication>
#include <QColorDialog>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

namespace tavrel::test {

namespace {

// Each test opens one popup at a fixed screen point, drives it with synthetic mouse and key
// events, and reads the outcome from its getters, its signals or a grabbed picture. init() makes a
// new host widget and custom colour array beforehand and cleanup() removes the host, so tests
// share nothing through them. Events are delivered synchronously, so results can be checked on the
// next line. Two things need more: deletion is checked through isDeleted(), and answerChooser()
// must be armed before the key that opens the modal chooser.
constexpr ColorRef rgb(int r, int g, int b)
{
    return static_cast<ColorRef>(r | (g << 8) | (b << 16));
}

// The popup's top left corner in screen coordinates. Positions passed to releaseAtScreen() are
// built from it, while moveTo() takes points local to the popup.
const QPoint kOpenAt(200, 100);

// A point the popup maps to (row, col): the middle of the cell.
QPoint cellCentre(const CXColourPopup& popup, int row, int col)
{
    return popup.cellRect(row, col).center();
}

void moveTo(CXColourPopup& popup, QPoint local)
{
    // No button is held, so this is plain hovering. The event goes straight to the popup whatever
    // the point, so a local position outside it, such as (-5, 40), still arrives.
    QMouseEvent e(QEvent::MouseMove, local, popup.mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&popup, &e);
}

void releaseAtScreen(CXColourPopup& popup, QPoint global)
{
    // Takes a screen point because some releases land outside the popup. Mapping it back gives
    // local coordinates that may lie past the edge, for example x = 148 in a popup whose last
    // column is 147.
    const QPoint local = popup.mapFromGlobal(global);
    // The released button is named as the cause, but the set of buttons still held is empty, as in
    // a real release.
    QMouseEvent e(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&popup, &e);
}

// Answers the colour chooser as soon as it is shown (OK with `colour`, or
// Cancel), after `meanwhile` has had its look while it is open. Whatever
// modal window is open instead is closed, so a failing check never hangs.
void answerChooser(bool ok, QColor colour, std::function<void()> meanwhile = {})
{
    // The timer cannot fire until an event loop runs, which here is the chooser's own modal loop.
    // It must therefore be set before the key press that opens the chooser. The captures are
    // copies because this function has returned by the time the lambda runs.
    QTimer::singleShot(0, [ok, colour, meanwhile] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dlg = qobject_cast<QColorDialog*>(modal);
        if (!dlg) {
            if (modal)
                modal->close();
            // QFAIL records the failure and leaves only this lambda. The test function itself
            // carries on with its own checks once the modal window is gone.
            QFAIL("the colour chooser is not open");
        }
        // The colour is set for Cancel as well, so a cancelled run also shows that the colour
        // picked in the chooser is not taken over.
        dlg->setCurrentColor(colour);
        if (meanwhile)
            meanwhile();
        // Either call ends the chooser's modal loop, which lets the key press that opened it
        // return to the test.
        ok ? dlg->accept() : dlg->reject();
    });
}

// The offscreen platform has no grabs and says so on every grab; the grabs
// Qt keeps for itself are what these tests check.
QtMessageHandler g_previousHandler = nullptr;
void dropGrabWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    // Every other message goes on to the handler that was installed before, so only the grab
    // notices are lost. quietPlatformWarnings() must have stored that handler first.
    g_previousHandler(type, context, text);
}
void quietPlatformWarnings()
{
    g_previousHandler = qInstallMessageHandler(dropGrabWarnings);
}

bool isDeleted(QPointer<CXColourPopup>& popup)
{
    // A test body does not return to the event loop, so an object released with deleteLater()
    // would still exist here. Sending the pending deletions by hand destroys it, and the QPointer
    // then reads null. The null receiver makes this apply to all objects, not just the popup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return popup.isNull();
}

} // namespace

class ColourPopupTest : public QObject {
    Q_OBJECT

    QWidget* m_host = nullptr;
    // The popup gets a pointer to this array and the chooser's custom colours are written back
    // into it, so it has to outlive the popup. As a member it does so for the whole test.
    ColorRef m_custom[16];

    CXColourPopup* open(ColorRef start)
    {
        // Constructing the popup is enough to show it and take both grabs; no test calls show().
        // The result is a raw pointer, so tests in which the popup deletes itself wrap it in a
        // QPointer.
        return new CXColourPopup(m_host, kOpenAt, start, m_custom);
    }

private slots:
    void initTestCase() { quietPlatformWarnings(); }
    // Qt Test calls this before each test function and again before each data row, so custom
    // colours changed by one run do not reach the next.
    void init()
    {
        m_host = new QWidget;
        m_host->show();
        std::fill(std::begin(m_custom), std::end(m_custom), rgb(255, 255, 255));
    }
    void cleanup()
    {
        delete m_host;
        m_host = nullptr;
    }

    void geometryWithATwoPixelEdge()
    {
        // The numbers follow from cells of 18 pixels inside an edge of 2: the width is 8 * 18 + 4
        // = 148 and the height 13 * 18 + 4 = 238. Row 9 starts at 2 + 9 * 18 = 164 and row 10 at
        // 182, so the separator ends exactly where the custom button begins. Cell (12, 7) starts
        // at (2 + 7 * 18, 2 + 12 * 18) = (128, 218).
        CXColourPopup* popup = open(rgb(255, 255, 255));
        QCOMPARE(popup->popupRect(), QRect(kOpenAt, QSize(148, 238)));
        QCOMPARE(popup->geometry(), QRect(kOpenAt, QSize(148, 238)));
        QCOMPARE(popup->customButtonRect().top(), 182);
        QCOMPARE(popup->separatorRect().top(), 164);
        QCOMPARE(popup->separatorRect().top() + popup->separatorRect().height(), 182);
        QCOMPARE(popup->cellRect(12, 7), QRect(128, 218, 18, 18));
        QVERIFY(popup->isVisible());
        QCOMPARE(QWidget::mouseGrabber(), popup);
        QCOMPARE(QWidget::keyboardGrabber(), popup);
    }

    void chosenCellIsTheStartColour_data()
    {
        QTest::addColumn<ColorRef>("start");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        // init() has made all 16 custom cells white too, so expecting (6, 7) also checks that the
        // named palette entry wins over the custom ones.
        QTest::newRow("white") << rgb(255, 255, 255) << 6 << 7;
        QTest::newRow("black") << rgb(0, 0, 0) << 6 << 0;
        QTest::newRow("blue") << rgb(0, 0, 255) << 4 << 5;
        QTest::newRow("in no entry") << rgb(1, 2, 3) << -1 << -1;
    }
    void chosenCellIsTheStartColour()
    {
        QFETCH(ColorRef, start);
        CXColourPopup* popup = open(start);
        QFETCH(int, row);
        QFETCH(int, col);
        QCOMPARE(popup->chosenRow(), row);
        QCOMPARE(popup->chosenCol(), col);
        // The chosen cell comes from the start colour, the current one from the pointer or keys.
        // Right after opening nothing is current, even when a cell is chosen.
        QCOMPARE(popup->currentRow(), -1);
    }

    // Start: a cell made hot by the pointer, or (-1, -1) for none; the start
    // colour decides the chosen cell.
    void keyboardNavigation_data()
    {
        QTest::addColumn<ColorRef>("start");
        QTest::addColumn<int>("hotRow");
        QTest::addColumn<int>("hotCol");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        const ColorRef white = rgb(255, 255, 255);
        const ColorRef none = rgb(1, 2, 3);
        // Row 9 is the separator, so vertical moves step from 8 to 10 and back and keep the
        // column.
        QTest::newRow("down over the separator") << white << 8 << 3 << int(Qt::Key_Down) << 10 << 3;
        QTest::newRow("up over the separator") << white << 10 << 0 << int(Qt::Key_Up) << 8 << 0;
        QTest::newRow("down wraps") << white << 12 << 5 << int(Qt::Key_Down) << 0 << 5;
        QTest::newRow("up wraps") << white << 0 << 2 << int(Qt::Key_Up) << 12 << 2;
        QTest::newRow("down") << white << 3 << 3 << int(Qt::Key_Down) << 4 << 3;
        QTest::newRow("right wraps in the row") << white << 4 << 7 << int(Qt::Key_Right) << 4 << 0;
        QTest::newRow("left wraps in the row") << white << 4 << 0 << int(Qt::Key_Left) << 4 << 7;
        // With no hot cell, movement starts from the chosen one. White is chosen at (6, 7), so
        // Right wraps within the row to (6, 0).
        QTest::newRow("right from the chosen cell")
            << white << -1 << -1 << int(Qt::Key_Right) << 6 << 0;
        // With neither a hot nor a chosen cell, Right enters at the first cell and Left at the
        // last, while Down leaves the position at (-1, -1).
        QTest::newRow("right with nothing chosen")
            << none << -1 << -1 << int(Qt::Key_Right) << 0 << 0;
        QTest::newRow("left with nothing chosen")
            << none << -1 << -1 << int(Qt::Key_Left) << 12 << 7;
        QTest::newRow("down with nothing chosen")
            << none << -1 << -1 << int(Qt::Key_Down) << -1 << -1;
    }
    void keyboardNavigation()
    {
        QFETCH(ColorRef, start);
        QFETCH(int, hotRow);
        QFETCH(int, hotCol);
        QFETCH(int, key);
        CXColourPopup* popup = open(start);
        if (hotRow >= 0)
            moveTo(*popup, cellCentre(*popup, hotRow, hotCol));
        // Confirms the starting position before the key is sent, so a wrong result below can be
        // put down to the key handling rather than to the hover.
        QCOMPARE(popup->currentRow(), hotRow);
        QCOMPARE(popup->currentCol(), hotCol);
        QTest::keyClick(popup, Qt::Key(key));
        QFETCH(int, row);
        QFETCH(int, col);
        QCOMPARE(popup->currentRow(), row);
        QCOMPARE(popup->currentCol(), col);
        QVERIFY(popup->isVisible());
    }

    void pointerOverCellsSendsTheirColours()
    {
        CXColourPopup* popup = open(rgb(255, 0, 0));
        QSignalSpy change(popup, &CXColourPopup::colorChange);
        moveTo(*popup, cellCentre(*popup, 4, 5));                // Blue
        moveTo(*popup, cellCentre(*popup, 4, 5) + QPoint(2, 2)); // same cell: nothing new
        moveTo(*popup, cellCentre(*popup, 10, 0));               // "Custom..."
        moveTo(*popup, cellCentre(*popup, 9, 4));                // separator: silent
        // Four moves give two signals: one for Blue and one for the custom button. Moving within a
        // cell and entering the separator send none.
        QCOMPARE(change.count(), 2);
        QCOMPARE(change.at(0).at(0).value<ColorRef>(), rgb(0, 0, 255));
        // The custom button reports the start colour, and the current colour stays.
        QCOMPARE(change.at(1).at(0).value<ColorRef>(), rgb(255, 0, 0));
        QCOMPARE(popup->currentColor(), rgb(0, 0, 255));
        // The separator does become the current row although it reports no colour.
        QCOMPARE(popup->currentRow(), 9);
    }

    void blueThenOffThePopupThenEnterAcceptsBlue()
    {
        QPointer<CXColourPopup> popup = open(rgb(255, 0, 0));
        QSignalSpy accept(popup.data(), &CXColourPopup::colorAccept);
        QSignalSpy cancel(popup.data(), &CXColourPopup::colorCancel);
        moveTo(*popup, cellCentre(*popup, 4, 5));
        // Leaving the popup clears the current cell but not the current colour. Enter therefore
        // accepts Blue, with -1, -1 in place of a row and column.
        moveTo(*popup, QPoint(-5, 40));
        QCOMPARE(popup->currentRow(), -1);
        QTest::keyClick(popup.data(), Qt::Key_Return);
        QCOMPARE(cancel.count(), 0);
        QCOMPARE(accept.count(), 1);
        QCOMPARE(accept.at(0), (QList<QVariant>{QVariant::fromValue(rgb(0, 0, 255)), -1, -1}));
        // This is checked before the pending deletion is carried out, so the mouse grab must be
        // given up on accepting and not only when the popup is destroyed.
        QVERIFY(QWidget::mouseGrabber() != popup);
        QVERIFY(isDeleted(popup));
    }

    void escapeAndReleaseOutsideCancelWithTheStartColour_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Esc") << true;
        QTest::newRow("release outside") << false;
    }
    void escapeAndReleaseOutsideCancelWithTheStartColour()
    {
        QFETCH(bool, byEscape);
        QPointer<CXColourPopup> popup = open(rgb(255, 0, 0));
        QSignalSpy accept(popup.data(), &CXColourPopup::colorAccept);
        QSignalSpy cancel(popup.data(), &CXColourPopup::colorCancel);
        // Hovering makes Blue the current colour first, so the cancel signal has to carry the
        // start colour and not merely the latest one.
        moveTo(*popup, cellCentre(*popup, 4, 5));
        if (byEscape)
            QTest::keyClick(popup.data(), Qt::Key_Escape);
        else
            releaseAtScreen(*popup, kOpenAt + QPoint(148, 10)); // just right of the popup
        QCOMPARE(accept.count(), 0);
        QCOMPARE(cancel.count(), 1);
        // The hot cell at the end is reported as the chosen one.
        QCOMPARE(cancel.at(0), (QList<QVariant>{QVariant::fromValue(rgb(255, 0, 0)), 4, 5}));
        QVERIFY(isDeleted(popup));
    }

    void releaseInsideAccepts()
    {
        QPointer<CXColourPopup> popup = open(rgb(255, 0, 0));
        QSignalSpy accept(popup.data(), &CXColourPopup::colorAccept);
        moveTo(*popup, cellCentre(*popup, 0, 3));
        // Local (147, 237) lies in the edge, beyond the last cell, which ends at (145, 235). The
        // accepted cell is still the hovered (0, 3): the release decides between inside and
        // outside but does not pick a cell.
        releaseAtScreen(*popup, kOpenAt + QPoint(147, 237)); // the last pixel inside
        QCOMPARE(accept.count(), 1);
        QCOMPARE(accept.at(0), (QList<QVariant>{QVariant::fromValue(rgb(255, 0, 128)), 0, 3}));
    }

    void acceptOverTheSeparatorKeepsThePopupOpen()
    {
        QPointer<CXColourPopup> popup = open(rgb(255, 0, 0));
        QSignalSpy accept(popup.data(), &CXColourPopup::colorAccept);
        QSignalSpy cancel(popup.data(), &CXColourPopup::colorCancel);
        moveTo(*popup, cellCentre(*popup, 9, 2));
        releaseAtScreen(*popup, popup->mapToGlobal(cellCentre(*popup, 9, 2)));
        QTest::keyClick(popup.data(), Qt::Key_Enter);
        // isDeleted() carries out any pending deletion first, so a popup that had quietly
        // scheduled its own end would fail here.
        QVERIFY(!isDeleted(popup));
        QVERIFY(popup->isVisible());
        QCOMPARE(accept.count() + cancel.count(), 0);
        QCOMPARE(QWidget::mouseGrabber(), popup.data());
        QCOMPARE(QWidget::keyboardGrabber(), popup.data());
    }

    // The palette makes way for the chooser; the chooser's answer ends it.
    void chooserAnswerEndsThePalette()
    {
        struct Row {
            const char* name;
            bool ok;
        };
        // Both answers run inside one test function, so init() does not run between them. Each
        // pass opens its own popup and checks that it is gone and both grabs are free before the
        // next.
        for (const Row row : {Row{"OK", true}, Row{"Cancel", false}}) {
            QPointer<CXColourPopup> popup = open(rgb(255, 0, 0));
            QSignalSpy accept(popup.data(), &CXColourPopup::colorAccept);
            QSignalSpy cancel(popup.data(), &CXColourPopup::colorCancel);
            moveTo(*popup, cellCentre(*popup, 10, 0));
            // Starts as true so that the check below fails if the callback never runs. The
            // callback may capture locals by reference because keyClick() does not return before
            // the chooser has been answered.
            bool paletteShown = true;
            answerChooser(row.ok, QColor(18, 52, 86),
                          [&] { paletteShown = popup && popup->isVisible(); });
            QTest::keyClick(popup.data(), Qt::Key_Return);
            QVERIFY2(!paletteShown, row.name);
            QVERIFY2(isDeleted(popup), row.name);
            QCOMPARE(accept.count(), row.ok ? 1 : 0);
            QCOMPARE(cancel.count(), row.ok ? 0 : 1);
            // The two counts are compared first because a failed comparison leaves the function;
            // at(0) on an empty spy would be out of range.
            const QList<QVariant> told = row.ok ? accept.at(0) : cancel.at(0);
            QCOMPARE(told.at(0).value<ColorRef>(), row.ok ? rgb(18, 52, 86) : rgb(255, 0, 0));
            QVERIFY2(!QWidget::mouseGrabber() && !QWidget::keyboardGrabber(), row.name);
        }
    }

    void chooserCustomColoursReachTheOpener()
    {
        m_custom[5] = rgb(9, 8, 7);
        QPointer<CXColourPopup> popup = open(rgb(255, 0, 0));
        moveTo(*popup, cellCentre(*popup, 10, 0));
        QColor seenByChooser;
        // The colours are checked in both directions: entry 5 must have reached the chooser before
        // it opened, and entry 2, changed while it is open, must come back to m_custom. The custom
        // colours belong to QColorDialog as a whole, hence the static calls.
        answerChooser(true, Qt::green, [&seenByChooser] {
            seenByChooser = QColorDialog::customColor(5);
            QColorDialog::setCustomColor(2, QColor(1, 2, 3));
        });
        QTest::keyClick(popup.data(), Qt::Key_Return);
        QCOMPARE(seenByChooser, QColor(9, 8, 7));
        QVERIFY(isDeleted(popup));
        QCOMPARE(m_custom[2], rgb(1, 2, 3));
        QCOMPARE(m_custom[5], rgb(9, 8, 7));
    }

    void tooltipsNameTheCells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("tip");
        QTest::newRow("first") << 0 << 0 << "Light Maroon";
        QTest::newRow("percent") << 6 << 2 << "Gray 40%";
        QTest::newRow("white") << 6 << 7 << "White";
        QTest::newRow("system") << 7 << 2 << "InfoBk";
        QTest::newRow("desktop") << 8 << 7 << "Desktop";
        QTest::newRow("custom button") << 10 << 4 << "Selects a custom color";
        // Custom cells are numbered from 1 across rows 11 and 12, so (11, 0) is 1 and (12, 7) is 8
        // + 7 + 1 = 16.
        QTest::newRow("first custom") << 11 << 0 << "Custom color 1";
        QTest::newRow("last custom") << 12 << 7 << "Custom color 16";
        QTest::newRow("separator") << 9 << 3 << "";
    }
    void tooltipsNameTheCells()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        CXColourPopup* popup = open(rgb(255, 255, 255));
        // The tooltip is shared by the whole application, so one left by an earlier row could
        // otherwise match or mask this one.
        QToolTip::hideText();
        const QPoint at = cellCentre(*popup, row, col);
        QHelpEvent help(QEvent::ToolTip, at, popup->mapToGlobal(at));
        QApplication::sendEvent(popup, &help);
        QFETCH(QString, tip);
        // A tip that goes fades out first where the style says so (Windows).
        QTRY_COMPARE(QToolTip::text(), tip);
    }

    // The picture: every colour cell shows its colour at its centre, the chosen
    // cell is sunken and the hot one raised.
    void pictureShowsThePalette()
    {
        // Gives each custom cell a different colour, so swapped cells would be noticed. The values
        // stay within a byte: i = 15 gives (150, 105, 115).
        for (int i = 0; i < 16; ++i)
            m_custom[i] = rgb(10 * i, 255 - 10 * i, 100 + i);
        CXColourPopup* popup = open(rgb(255, 255, 255));
        moveTo(*popup, cellCentre(*popup, 0, 1));
        const QImage shot = popup->grab().toImage();
        QCOMPARE(shot.size(), QSize(148, 238));

        // The colours for rows 0 to 6 in reading order, eight cells to a row although the table is
        // wrapped at five. Cell (4, 5) is entry 4 * 8 + 5 = 37, which is (0, 0, 255).
        static const int kNamed[56][3] = {
            {128, 0, 64},    {139, 0, 0},     {255, 0, 0},     {255, 0, 128},   {255, 0, 255},
            {255, 128, 192}, {255, 128, 255}, {255, 208, 232}, {255, 140, 0},   {255, 165, 0},
            {255, 128, 128}, {255, 224, 160}, {255, 215, 0},   {255, 255, 0},   {255, 255, 128},
            {255, 255, 184}, {0, 64, 0},      {0, 64, 64},     {0, 128, 0},     {0, 128, 64},
            {128, 128, 0},   {0, 128, 128},   {64, 128, 128},  {0, 255, 64},    {128, 255, 0},
            {0, 255, 0},     {0, 255, 128},   {152, 251, 152}, {127, 255, 212}, {192, 220, 192},
            {64, 0, 64},     {128, 0, 128},   {64, 0, 128},    {0, 0, 64},      {0, 0, 160},
            {0, 0, 128},     {128, 0, 255},   {0, 0, 255},     {0, 64, 128},    {0, 128, 255},
            {100, 149, 237}, {128, 128, 192}, {0, 128, 192},   {128, 128, 255}, {128, 255, 255},
            {0, 255, 255},   {176, 224, 230}, {224, 255, 255}, {0, 0, 0},       {128, 128, 128},
            {152, 152, 152}, {192, 192, 192}, {211, 211, 211}, {245, 245, 220}, {255, 251, 240},
            {255, 255, 255},
        };
        // Arguments for systemColour(), one for each cell of rows 7 and 8. Cell (7, 2) has i = 58
        // and so uses entry 2.
        static const int kSystemIndex[16] = {5,  8,  24, 23, 2,  9,  3,  19,
                                             15, 18, 16, 20, 13, 14, 22, 1};
        for (int row = 0; row < 13; ++row) {
            if (row == 9 || row == 10)
                continue;
            for (int col = 0; col < 8; ++col) {
                // Rows 9 and 10 hold no colours but still count in the index. The system cells
                // thus start at 56 and the custom cells at 11 * 8 = 88.
                const int i = row * 8 + col;
                QColor expected;
                if (row < 7)
                    expected = QColor(kNamed[i][0], kNamed[i][1], kNamed[i][2]);
                else if (row < 9) {
                    const ColorRef c = tavrel::palette::systemColour(kSystemIndex[i - 56]);
                    expected = QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255);
                } else
                    expected = QColor(10 * (i - 88), 255 - 10 * (i - 88), 100 + i - 88);
                QCOMPARE(shot.pixelColor(cellCentre(*popup, row, col)), expected);
            }
        }
        const QPalette pal = popup->palette();
        auto pixel = [&shot](QPoint at) { return shot.pixel(at); };
        // The first pixel of a cell shows its state: dark for the chosen cell, midlight for the
        // hot one and plain button colour for (3, 3), which is neither. Three pixels further in
        // lies the dark frame around the colour.
        QCOMPARE(pixel(popup->cellRect(6, 7).topLeft()), pal.color(QPalette::Dark).rgb());
        QCOMPARE(pixel(popup->cellRect(0, 1).topLeft()), pal.color(QPalette::Midlight).rgb());
        QCOMPARE(pixel(popup->cellRect(3, 3).topLeft()), pal.color(QPalette::Button).rgb());
        QCOMPARE(pixel(popup->cellRect(3, 3).topLeft() + QPoint(3, 3)),
                 pal.color(QPalette::Dark).rgb());
    }

    void systemColoursFollowThePalette()
    {
        const QPalette saved = QApplication::palette();
        QPalette pal = saved;
        pal.setColor(QPalette::ToolTipBase, QColor(1, 2, 3));
        pal.setColor(QPalette::Button, QColor(4, 5, 6));
        QApplication::setPalette(pal);
        CXColourPopup* popup = open(rgb(255, 255, 255));
        const QImage shot = popup->grab().toImage();
        // The palette is restored after the picture is taken but before the comparisons. A failed
        // comparison returns at once and would otherwise leave the changed palette to the tests
        // that follow.
        QApplication::setPalette(saved);
        QCOMPARE(shot.pixelColor(cellCentre(*popup, 7, 2)), QColor(1, 2, 3));
        QCOMPARE(shot.pixelColor(cellCentre(*popup, 8, 0)), QColor(4, 5, 6));
    }
};

} // namespace tavrel::test

QTEST_MAIN(tavrel::test::ColourPopupTest)
#include "colourpopup_test.moc"
