#pragma once

#include "Module.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QWidget>
#include <array>

namespace tavrel::emulator {

// Shows the module's screen at twice its size, pixel for pixel, dimmed by the
// backlight (DAC channel 0).
class ScreenView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kScale = 2;
    explicit ScreenView(const module::Module& module, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const module::Module& m_module;
};

// The emulator's window: the screen, the eight free pins (inputs can be
// toggled), the last tone and the four ADC channels.
class EmulatorWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Corvane System Module (emulator)";

    explicit EmulatorWindow(module::Module& module, QWidget* parent = nullptr);

public slots:
    // Brings everything shown up to date with the module.
    void refresh();

private:
    QWidget* makePins();
    QWidget* makeAdc();
    void refreshPins();
    void refreshTone();

    module::Module& m_module;
    ScreenView* m_screen;
    std::array<QCheckBox*, 8> m_pins{};
    std::array<QSpinBox*, 4> m_adc{};
    QLabel* m_tone = nullptr;
    QLabel* m_backlight = nullptr;
};

} // namespace tavrel::emulator
