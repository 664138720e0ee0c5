/*
 * Builds one row of boxes per ADC channel and ties them to the module. A row is first filled from
 * the module and only then connected, so building it writes nothing back. From there an edit of
 * the value goes straight to the module, while the shape, amplitude and period boxes all lead to
 * one method that sends them as a whole wave. The module is held by reference and must outlive the
 * panel.
 */
#include "window/AdcPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

namespace tavrel::emulator {

namespace {

const char* const kChannelNames[4] = {"CH0 Spare", "CH1 Accel X", "CH2 Accel Y", "CH3 Accel Z"};

// The range is set here, before a caller sets a value, because a spin box clamps what it is given
// to the range it has at that moment.
QSpinBox* makeSpin(QWidget* parent, int low, int high, const QString& accessibleName)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(low, high);
    spin->setAccessibleName(accessibleName);
    return spin;
}

} // namespace

AdcPanel::AdcPanel(module::Module& module, QWidget* parent)
    : QGroupBox("ADC", parent), m_module(module)
{
    auto* grid = new QGridLayout(this);
    for (int channel = 0; channel < 4; ++channel)
        addRow(channel, grid);
}

// Refreshes the middle values only; the shape, amplitude and period boxes keep what they show.
void AdcPanel::showModule()
{
    for (int channel = 0; channel < 4; ++channel) {
        QSpinBox* value = m_rows[static_cast<std::size_t>(channel)].value;
        if (value->value() != m_module.adc(channel)) {
            // Without the blocker, setValue would emit valueChanged and send the value back
            // through setAdc.
            const QSignalBlocker quiet(value); // showing is not setting
            value->setValue(m_module.adc(channel));
        }
    }
}

void AdcPanel::addRow(int channel, QGridLayout* grid)
{
    const QString name = kChannelNames[channel];
    Row& row = m_rows[static_cast<std::size_t>(channel)];
    row.value = makeSpin(this, 0, 65535, name);
    row.value->setObjectName(QString("adc%1").arg(channel));
    row.value->setValue(m_module.adc(channel));
    row.value->setToolTip("The value the channel reads, or the middle it moves around");
    connect(row.value, &QSpinBox::valueChanged, this,
            [this, channel](int value) { m_module.setAdc(channel, value); });

    const module::AdcWave wave = m_module.adcWave(channel);
    row.shape = new QComboBox(this);
    row.shape->setObjectName(QString("adc%1Motion").arg(channel));
    row.shape->setAccessibleName(name + " motion");
    for (const char* shape : kShapes)
        row.shape->addItem(shape);
    // The enum's number serves as the box's index, and applyMotion casts it back, so kShapes has
    // to keep the enum's order.
    row.shape->setCurrentIndex(static_cast<int>(wave.shape));

    row.amplitude = makeSpin(this, 0, 1023, name + " amplitude");
    row.amplitude->setObjectName(QString("adc%1Amplitude").arg(channel));
    row.amplitude->setPrefix(QString::fromUtf8("\u00b1 "));
    row.amplitude->setToolTip("How far the value moves either side of the middle");
    const bool moving = wave.shape != module::AdcWave::Shape::Fixed;
    // A fixed channel shows the defaults rather than its wave's own figures, so the first motion
    // picked starts at 100 and 1000 ms.
    row.amplitude->setValue(moving ? wave.amplitude : kDefaultAmplitude);

    row.period = makeSpin(this, 1, kMaxPeriodMs, name + " period");
    row.period->setObjectName(QString("adc%1Period").arg(channel));
    row.period->setSuffix(" ms");
    row.period->setToolTip("A whole sine, or how long each noise value holds");
    // The minimum is taken in 64 bits before the cast to int: a period of 900000 ms shows as
    // 600000, and the module keeps its own figure until one of the motion boxes changes.
    row.period->setValue(moving
                             ? static_cast<int>(std::min<std::int64_t>(wave.periodMs, kMaxPeriodMs))
                             : kDefaultPeriodMs);
    row.amplitude->setEnabled(moving);
    row.period->setEnabled(moving);

    // Connected once the row shows what the module has, so opening changes nothing.
    connect(row.shape, &QComboBox::currentIndexChanged, this,
            [this, channel] { applyMotion(channel); });
    connect(row.amplitude, &QSpinBox::valueChanged, this,
            [this, channel] { applyMotion(channel); });
    connect(row.period, &QSpinBox::valueChanged, this, [this, channel] { applyMotion(channel); });

    // Two lines a channel: its name, value and motion; under them the
    // motion's amplitude and period.
    grid->addWidget(new QLabel(name, this), 2 * channel, 0);
    grid->addWidget(row.value, 2 * channel, 1);
    grid->addWidget(row.shape, 2 * channel, 2);
    grid->addWidget(row.amplitude, 2 * channel + 1, 1);
    grid->addWidget(row.period, 2 * channel + 1, 2);
}

// Reads all three boxes whichever one changed, since the module takes the wave as one piece.
void AdcPanel::applyMotion(int channel)
{
    const Row& row = m_rows[static_cast<std::size_t>(channel)];
    module::AdcWave wave;
    wave.shape = static_cast<module::AdcWave::Shape>(row.shape->currentIndex());
    wave.amplitude = row.amplitude->value();
    wave.periodMs = row.period->value();
    const bool moving = wave.shape != module::AdcWave::Shape::Fixed;
    row.amplitude->setEnabled(moving);
    row.period->setEnabled(moving);
    // For a fixed channel a default wave is sent; the disabled boxes keep their numbers, which
    // apply again once a motion is picked.
    m_module.setAdcWave(channel, moving ? wave : module::AdcWave{});
}

} // namespace tavrel::emulator
