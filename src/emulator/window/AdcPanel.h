#pragma once

#include "Module.h"

#include <QComboBox>
#include <QGroupBox>
#include <QSpinBox>
#include <array>

class QGridLayout;

namespace tavrel::emulator {

// The four ADC channels as the emulator's window sets them: each channel's
// fixed value, and whether it stays there or moves around it as a sine or as
// noise of a chosen amplitude and period. Every change reaches the running
// module at once; the panel opens showing what the module was started with.
class AdcPanel : public QGroupBox {
    Q_OBJECT
public:
    // The choices of the motion box, in the order of module::AdcWave::Shape.
    static constexpr const char* kShapes[] = {"fixed", "sine", "noise"};
    // What a channel starts moving with when the person first picks a motion.
    static constexpr int kDefaultAmplitude = 100;
    static constexpr int kDefaultPeriodMs = 1000;
    static constexpr int kMaxPeriodMs = 600'000;

    explicit AdcPanel(module::Module& module, QWidget* parent = nullptr);
    // Shows the fixed values the module has now, where something else set them.
    void showModule();

private:
    struct Row {
        QSpinBox* value = nullptr;
        QComboBox* shape = nullptr;
        QSpinBox* amplitude = nullptr;
        QSpinBox* period = nullptr;
    };

    void addRow(int channel, QGridLayout* grid);
    // Hands the row's motion to the module and enables what it uses.
    void applyMotion(int channel);

    module::Module& m_module;
    std::array<Row, 4> m_rows{};
};

} // namespace tavrel::emulator
