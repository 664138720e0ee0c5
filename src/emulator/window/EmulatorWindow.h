#pragma once

#include "Module.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>
#include <array>

namespace tavrel::emulator {

// Shows the module's screen at `scale` times its size, pixel for pixel,
// dimmed by the backlight (DAC channel 0).
class ScreenView : public QWidget {
    Q_OBJECT
public:
    ScreenView(const module::Module& module, int scale, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const module::Module& m_module;
    int m_scale;
};

// How the window lays out the screen and the panel of pins, tone, ADC, line
// speed and card.
struct EmulatorLayout {
    enum class Panel {
        Beside, // one column beside the screen
        Below,  // two columns under the screen
        Tabs,   // under the screen, one page at a time: for a small screen
    };
    int scale = 2; // the screen at 1x or 2x
    Panel panel = Panel::Beside;
};

class AdcPanel;

// The emulator's window: the screen, the eight free pins (an input can be set
// high or low, or made to toggle at a chosen period), the last tone, the four
// ADC channels (fixed, or moving as a sine or noise), the card's folder (with
// a button that opens it) and the line speed. Closing it unplugs the module.
class EmulatorWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Corvane System Module (emulator)";

    static constexpr const char* kAsFastAsSent = "as fast as the PC sends";
    static constexpr const char* kAtLineRate = "at the line's rate";
    static constexpr int kMaxTogglePeriodMs = 600'000;

    // From the roomiest to the smallest.
    static constexpr EmulatorLayout kLayouts[] = {{2, EmulatorLayout::Panel::Beside},
                                                  {1, EmulatorLayout::Panel::Beside},
                                                  {1, EmulatorLayout::Panel::Below},
                                                  {1, EmulatorLayout::Panel::Tabs}};

    EmulatorWindow(module::Module& module, const QString& cardFolder, bool atLineRate,
                   EmulatorLayout layout = {}, QWidget* parent = nullptr);

    // The title of the window serving `line` (where clients connect): the
    // same beginning for every emulator, the line telling two apart.
    static QString titleFor(const QString& line);

public slots:
    // Brings everything shown up to date with the module.
    void refresh();

signals:
    // The person chose how fast bytes cross: true for the line's rate.
    void lineRateChosen(bool atLineRate);

private:
    // The screen and the panel, as `layout` arranges them.
    void arrange(EmulatorLayout layout, QWidget* pins, QWidget* tone, QWidget* speed,
                 QWidget* card);
    QWidget* makePins();
    // The toggle's caption and pin at `row` of the pins' grid, its period under them.
    void addToggle(QGridLayout* grid, int row);
    // The chosen pin's toggle period in the toggle row.
    void showToggle();
    // The folder's path, on one line, with its Open Folder button under it,
    // or beside it.
    QWidget* makeCard(const QString& folder, bool buttonBeside);
    QWidget* makeSpeed(bool atLineRate);
    QWidget* makeTone();
    void refreshPins();
    void refreshTone();

    module::Module& m_module;
    ScreenView* m_screen;
    AdcPanel* m_adc = nullptr;
    std::array<QCheckBox*, 8> m_pins{};
    QComboBox* m_togglePin = nullptr;
    QSpinBox* m_togglePeriod = nullptr;
    QLabel* m_tone = nullptr;
    QLabel* m_backlight = nullptr;
};

} // namespace tavrel::emulator
