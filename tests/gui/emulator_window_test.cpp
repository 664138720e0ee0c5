// The emulator window's ADC and pin controls against the module it shows:
// what a person sets there is what Read ADC and Get Pin Status answer.
#include "ScratchFolder.h"
#include "window/ElidedLabel.h"
#include "window/EmulatorWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>
#include <cstdint>
#include <vector>

namespace tavrel::test {

namespace {

using tavrel::emulator::EmulatorWindow;
using tavrel::module::AdcWave;

// The module with its card and everything it answered.
struct Rig {
    // Declared before the module because the module's configuration takes the folder's path.
    // Members are destroyed in reverse, so the module also goes before its folder does.
    ScratchFolder folder{"tavrel-emulator-window-"};
    module::Module module{module::ModuleConfig{folder.path().string()}};
    // What the module has sent since the last ask().
    std::vector<std::uint8_t> answers;

    Rig()
    {
        // The sink keeps a pointer to this Rig, so a Rig must stay where it was built and not be
        // copied or moved.
        module.setSink([this](const std::uint8_t* d, std::size_t n) {
            answers.insert(answers.end(), d, d + n);
        });
    }
    // Feeds one packet and returns what came back. The module hands its answer to the sink before
    // feed() returns, so there is nothing to wait for. The time is an argument, which lets a test
    // read any moment without sleeping.
    std::vector<std::uint8_t> ask(std::vector<std::uint8_t> packet, std::int64_t atMs)
    {
        answers.clear();
        module.feed(packet.data(), packet.size(), atMs);
        return answers;
    }
    // The answer is the low byte, the high byte and then 6: a reading of 500 comes as 244, 1, 6.
    // Any other shape gives -1, which no reading can be.
    int readAdc(int channel, std::int64_t atMs)
    {
        const auto a = ask({126, 65, 65, static_cast<std::uint8_t>(channel)}, atMs);
        return a.size() == 3 && a[2] == 6 ? a[0] + 256 * a[1] : -1;
    }
    // Here the 6 comes first and the pin byte second, the other way round from the ADC answer.
    int readPins(std::int64_t atMs)
    {
        const auto a = ask({126, 65, 71}, atMs);
        return a.size() == 2 && a[0] == 6 ? a[1] : -1;
    }
};

// Finds a control by its exact accessible name and its type. The result is null when there is
// none, so callers check it before use.
template <typename T> T* named(QWidget& window, const QString& name)
{
    for (T* w : window.findChildren<T*>()) {
        if (w->accessibleName() == name)
            return w;
    }
    return nullptr;
}

// As a person types a number over what a spin box shows.
void type(QSpinBox* spin, int value)
{
    spin->setFocus();
    // With the old number selected the digits typed replace it instead of being added to it.
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
    // Return ends the edit, so the value is in force when the next line of a test runs.
    QTest::keyClick(spin, Qt::Key_Return);
}

// As a person picks an item of a closed combo box with the arrow keys.
void pick(QComboBox* box, const QString& text)
{
    box->setFocus();
    // Starts at the first item, so that going down passes all of them wherever the box stood
    // before.
    QTest::keyClick(box, Qt::Key_Home);
    // The count limits the steps: a text that is not in the list ends at the last item instead of
    // looping for ever.
    for (int i = 0; i < box->count() && box->currentText() != text; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

} // namespace

class EmulatorWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The module is set up before the window is built, so the controls must take their first
    // values from the module, and must not write their own defaults back.
    void opensShowingHowTheModuleWasStarted()
    {
        Rig rig;
        rig.module.setAdcWave(2, {AdcWave::Shape::Noise, 200, 2000});
        rig.module.setPinToggle(17, 250);
        EmulatorWindow window(rig.module, QString::fromStdString(rig.folder.path().string()),
                              false);
        auto* motion = named<QComboBox>(window, "CH2 Accel Y motion");
        auto* amplitude = named<QSpinBox>(window, "CH2 Accel Y amplitude");
        auto* period = named<QSpinBox>(window, "CH2 Accel Y period");
        QVERIFY(motion && amplitude && period);
        QCOMPARE(motion->currentText(), QString("noise"));
        QCOMPARE(amplitude->value(), 200);
        QCOMPARE(period->value(), 2000);
        QVERIFY(amplitude->isEnabled());

        // A channel without a wave shows "fixed", and its amplitude cannot be edited.
        auto* fixedMotion = named<QComboBox>(window, "CH0 Spare motion");
        auto* fixedAmplitude = named<QSpinBox>(window, "CH0 Spare amplitude");
        auto* togglePin = named<QComboBox>(window, "Toggle pin");
        auto* togglePeriod = named<QSpinBox>(window, "Toggle period");
        QVERIFY(fixedMotion && fixedAmplitude && togglePin && togglePeriod);
        QCOMPARE(fixedMotion->currentText(), QString("fixed"));
        QVERIFY(!fixedAmplitude->isEnabled());
        // The toggle row opens on the first pin that toggles; the pin says so.
        QCOMPARE(togglePin->currentText(), QString("P17"));
        QCOMPARE(togglePeriod->value(), 250);
        // The "~" marks a pin that toggles; P16 beside it has none.
        QCOMPARE(window.findChild<QCheckBox*>("P17")->text(), QString("P17 in ~"));
        QCOMPARE(window.findChild<QCheckBox*>("P16")->text(), QString("P16 in"));
        // Choosing a pin only shows its period, and a period of 0 is shown as the word "steady".
        pick(togglePin, "P16");
        QCOMPARE(togglePeriod->text(), QString("steady"));
        // Opening the window and looking at another pin changed nothing in the module.
        QCOMPARE(rig.module.adcWave(2).periodMs, 2000);
        QCOMPARE(rig.module.pinToggle(17), 250);
        // Still 0: the choice alone did not start a toggle.
        QCOMPARE(rig.module.pinToggle(16), 0);
    }

    // Goes through fixed, sine, noise and fixed again on one channel, with 500 as the centre
    // throughout.
    void theAdcControlsChangeWhatReadAdcAnswers()
    {
        Rig rig;
        EmulatorWindow window(rig.module, QString::fromStdString(rig.folder.path().string()),
                              false);
        // Checks the names once, with the name as the message, because the lines below use the
        // results without a null check.
        for (const char* control : {"CH1 Accel X", "CH1 Accel X amplitude", "CH1 Accel X period"})
            QVERIFY2(named<QSpinBox>(window, control), control);
        QVERIFY(named<QComboBox>(window, "CH1 Accel X motion"));
        type(named<QSpinBox>(window, "CH1 Accel X"), 500);
        QCOMPARE(rig.readAdc(1, 250), 500);

        pick(named<QComboBox>(window, "CH1 Accel X motion"), "sine");
        type(named<QSpinBox>(window, "CH1 Accel X amplitude"), 300);
        type(named<QSpinBox>(window, "CH1 Accel X period"), 1000);
        // The value is 500 + 300 * sin(2 * pi * t / 1000). A quarter period, 250 ms, gives 800,
        // three quarters give 200, and 1250 ms is 250 ms again one period later.
        const struct {
            std::int64_t atMs;
            int value;
        } sine[] = {{0, 500}, {250, 800}, {500, 500}, {750, 200}, {1250, 800}};
        for (const auto& c : sine)
            QCOMPARE(rig.readAdc(1, c.atMs), c.value);
        QCOMPARE(rig.readAdc(2, 250), rig.module.adc(2)); // the other channels stay put

        // Noise: one value a period, within the amplitude, not the same every period.
        pick(named<QComboBox>(window, "CH1 Accel X motion"), "noise");
        int differing = 0;
        // Each period lasts 1000 ms and is read 10 ms after its start and 10 ms before its end.
        // Both readings must agree.
        for (std::int64_t period = 0; period < 20; ++period) {
            const int v = rig.readAdc(1, period * 1000 + 10);
            // The centre 500 less and plus the amplitude 300.
            QVERIFY2(v >= 200 && v <= 800, qPrintable(QString::number(v)));
            QCOMPARE(rig.readAdc(1, period * 1000 + 990), v);
            // Compares with the next period. Two neighbours may be equal by chance, so more than
            // 10 of the 20 have to differ, not all.
            differing += v != rig.readAdc(1, (period + 1) * 1000 + 10) ? 1 : 0;
        }
        QVERIFY(differing > 10);

        // Going back to fixed drops the wave but keeps the centre value, read here at two times 3
        // seconds apart.
        pick(named<QComboBox>(window, "CH1 Accel X motion"), "fixed");
        QVERIFY(!named<QSpinBox>(window, "CH1 Accel X period")->isEnabled());
        QCOMPARE(rig.readAdc(1, 250), 500);
        QCOMPARE(rig.readAdc(1, 3250), 500);
    }

    void eachLayoutIsNarrowerThanTheOneBefore()
    {
        // The window takes the first layout that fits beside the console, so
        // a later one wider than an earlier one would never help.
        Rig rig;
        // 0 means that no layout has been measured yet, so the first one has nothing to be
        // compared with.
        int before = 0;
        for (const auto& layout : EmulatorWindow::kLayouts) {
            EmulatorWindow window(rig.module, QString::fromStdString(rig.folder.path().string()),
                                  false, layout);
            // Fits the window to its contents without showing it, which is enough to compare
            // widths.
            window.adjustSize();
            if (before != 0)
                QVERIFY2(window.width() < before,
                         qPrintable(QString("%1 after %2").arg(window.width()).arg(before)));
            before = window.width();
        }
    }

    // Each row gives a path and the two ends that must still be readable. The run of 120 letters
    // makes a path too long for the label, with no separator inside it to break at.
    void theCardsPathStaysOnOneLineWhereverItIsLong_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("tail");
        QTest::newRow("Windows") << "C:\\Users\\operator\\AppData\\Local\\Tavrel\\card"
                                 << "C:\\"
                                 << "\\card";
        QTest::newRow("long Windows")
            << "C:\\Users\\" + QString(120, 'o') + "\\AppData\\Local\\Tavrel\\card"
            << "C:\\Us"
            << "Tavrel\\card";
        QTest::newRow("long POSIX") << "/home/" + QString(120, 'o') + "/.local/share/tavrel/card"
                                    << "/home/"
                                    << "tavrel/card";
    }

    void theCardsPathStaysOnOneLineWhereverItIsLong()
    {
        // A wrapped path broke after the drive's colon; a path without a
        // place to break widened the window. One line, elided in the middle,
        // the whole path in its tooltip, in every layout.
        QFETCH(QString, folder);
        QFETCH(QString, head);
        QFETCH(QString, tail);
        Rig rig;
        for (const auto& layout : EmulatorWindow::kLayouts) {
            // The same window with a path that surely fits gives the width that the long path must
            // not change.
            EmulatorWindow shortPath(rig.module, "C:\\card", false, layout);
            shortPath.adjustSize();
            EmulatorWindow window(rig.module, folder, false, layout);
            window.adjustSize();
            QCOMPARE(window.width(), shortPath.width());
            window.show();
            // The label shortens its text to the width it is given, and that is settled only once
            // the window is on screen.
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto* path = window.findChild<ElidedLabel*>("cardFolder");
            QVERIFY(path);
            // Some layouts may put the label on a tab page. The page that holds it is brought to
            // the front, since a hidden page need not be laid out.
            if (auto* pages = window.findChild<QTabWidget*>()) {
                for (int i = 0; i < pages->count(); ++i) {
                    if (pages->widget(i)->isAncestorOf(path))
                        pages->setCurrentIndex(i);
                }
                // Lets the pending layout events of the page run before the width is read.
                QTest::qWait(10);
            }
            // Room for about 30 characters: both ends of the path can be read.
            QVERIFY2(path->width() >= 200, qPrintable(QString::number(path->width())));
            QCOMPARE(path->toolTip(), folder);
            QVERIFY(!path->wordWrap());
            const QString shown = path->shownText();
            QVERIFY2(shown.startsWith(head) && shown.endsWith(tail), qPrintable(shown));
            // Either the whole path is shown or an ellipsis, U+2026, stands for the part left out.
            QVERIFY2(shown == folder || shown.contains(QChar(0x2026)), qPrintable(shown));
        }
    }

    // The title starts with the common name and ends with the line, so two emulators on different
    // lines can be told apart.
    void titlesTellEmulatorsApartByTheirLine()
    {
        const QString one = EmulatorWindow::titleFor("/dev/pts/3");
        const QString other = EmulatorWindow::titleFor("COM6");
        QVERIFY(one != other);
        for (const QString& title : {one, other})
            QVERIFY2(title.startsWith(EmulatorWindow::kTitle), qPrintable(title));
        QVERIFY(one.endsWith("/dev/pts/3") && other.endsWith("COM6"));
    }

    // A toggling pin flips at each multiple of its period, which the readings below check at
    // chosen times.
    void aPinToggleChangesWhatGetPinStatusAnswers()
    {
        Rig rig;
        EmulatorWindow window(rig.module, QString::fromStdString(rig.folder.path().string()),
                              false);
        auto* togglePin = named<QComboBox>(window, "Toggle pin");
        auto* togglePeriod = named<QSpinBox>(window, "Toggle period");
        QVERIFY(togglePin && togglePeriod);
        // Read before any toggle is set. The later values are given as this one with single bits
        // flipped, so the test does not depend on how the pins start out.
        const int steady = rig.readPins(150);
        pick(togglePin, "P16");
        type(togglePeriod, 100);
        pick(togglePin, "P19");
        type(togglePeriod, 1000);
        // At 50 ms neither period has passed once.
        QCOMPARE(rig.readPins(50), steady);
        // P16 has flipped once at 100 ms, which is bit 0; P19 waits until 1000 ms.
        QCOMPARE(rig.readPins(150), steady ^ 0x01);
        // By 1050 ms P16 has flipped ten times and is back where it began, while P19 has flipped
        // once, which is bit 3.
        QCOMPARE(rig.readPins(1050), steady ^ 0x08);
        QCOMPARE(window.findChild<QCheckBox*>("P19")->text(), QString("P19 in ~"));

        // Each pin keeps its own period: coming back to P16 shows its 100 and not the 1000 typed
        // last.
        pick(togglePin, "P16");
        QCOMPARE(togglePeriod->value(), 100);
        // A period of 0 stops P16 and returns it to its steady level, while P19 goes on toggling.
        type(togglePeriod, 0);
        QCOMPARE(rig.readPins(150), steady);
        QCOMPARE(rig.readPins(1050), steady ^ 0x08);
    }
};

} // namespace tavrel::test

// The widgets need the application object that this main() creates before the tests run.
QTEST_MAIN(tavrel::test::EmulatorWindowTest)
#include "emulator_window_test.moc"
