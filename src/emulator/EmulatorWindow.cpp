/*
 * Shows a running module in a window and lets the user act on it. The constructor builds one group
 * box per part of the module through the make functions, which also keep pointers to the widgets
 * that change. From then on refresh() is the path from module to window: it copies ADC values,
 * pins, tone and backlight into the widgets and asks ScreenView to repaint. User input goes the
 * other way, through lambdas that write to the module. The module is held by reference and has to
 * outlive the window.
 */
#include "EmulatorWindow.h"

#include "ScreenImage.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

namespace tavrel::emulator {

ScreenView::ScreenView(const module::Module& module, int scale, QWidget* parent)
    : QWidget(parent), m_module(module), m_scale(scale)
{
    // The size is fixed at the framebuffer's size times m_scale, so the image drawn into rect() is
    // enlarged by a whole factor and the layouts cannot stretch it.
    setFixedSize(sizeHint());
    // Qt does not clear the widget before painting, so paintEvent() must cover all of it itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize ScreenView::sizeHint() const
{
    return {module::Framebuffer::kWidth * m_scale, module::Framebuffer::kHeight * m_scale};
}

void ScreenView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The black has to be painted at full opacity before the opacity is lowered, because the image
    // is blended over it. A DAC value of 128 gives about 0.5, half image and half black; 0 leaves
    // plain black.
    painter.fillRect(rect(), Qt::black);
    // The backlight shines through the panel: with it off the screen is black.
    painter.setOpacity(qBound(0, m_module.dac(0), 255) / 255.0);
    painter.drawImage(rect(), screenImage(m_module.screen()));
}

EmulatorWindow::EmulatorWindow(module::Module& module, const QString& cardFolder, bool atLineRate,
                               EmulatorLayout layout, QWidget* parent)
    : QWidget(parent), m_module(module), m_screen(new ScreenView(module, layout.scale, this))
{
    setWindowTitle(kTitle);
    m_backlight = new QLabel(this);
    if (layout.panelBelow) {
        // Two columns under the screen, the card's folder across both.
        auto* panel = new QGridLayout;
        panel->addWidget(makePins(), 0, 0);
        panel->addWidget(makeAdc(), 0, 1);
        panel->addWidget(makeTone(), 1, 0);
        panel->addWidget(makeSpeed(atLineRate), 1, 1);
        panel->addWidget(makeCard(cardFolder), 2, 0, 1, 2);
        panel->addWidget(m_backlight, 3, 0, 1, 2);
        auto* whole = new QVBoxLayout(this);
        whole->addWidget(m_screen, 0, Qt::AlignHCenter);
        whole->addLayout(panel);
        whole->addStretch();
    } else {
        auto* side = new QVBoxLayout;
        side->addWidget(makePins());
        side->addWidget(makeTone());
        side->addWidget(makeAdc());
        side->addWidget(makeSpeed(atLineRate));
        side->addWidget(makeCard(cardFolder));
        side->addWidget(m_backlight);
        side->addStretch();
        auto* whole = new QHBoxLayout(this);
        whole->addWidget(m_screen, 0, Qt::AlignTop);
        whole->addLayout(side);
    }
    // Must come last: it writes through m_pins, m_adc, m_tone and m_backlight, which are only set
    // once the make functions above have run.
    refresh();
}

QWidget* EmulatorWindow::makeTone()
{
    auto* box = new QGroupBox("Tone", this);
    m_tone = new QLabel(box);
    m_tone->setWordWrap(true);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(m_tone);
    return box;
}

QWidget* EmulatorWindow::makePins()
{
    auto* box = new QGroupBox("Free pins", this);
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < 8; ++i) {
        // Index i is the bit number used in refreshPins() and 16 + i the module's pin number, so i
        // = 5 is P21, placed in row 1 of the second column.
        auto* pin = new QCheckBox(QString("P%1").arg(16 + i), box);
        pin->setObjectName(QString("P%1").arg(16 + i));
        // Only an input can be driven from outside; outputs follow the module.
        connect(pin, &QCheckBox::clicked, this, [this, i](bool high) {
            // The click has already flipped the box; the refresh afterwards sets it to the level
            // the module reports. Listening to clicked matters here: setChecked() in refreshPins()
            // does not emit it, so a refresh never drives a pin.
            m_module.setInputLevel(16 + i, high);
            refresh();
        });
        m_pins[static_cast<std::size_t>(i)] = pin;
        grid->addWidget(pin, i % 4, i / 4);
    }
    return box;
}

QWidget* EmulatorWindow::makeAdc()
{
    static const char* const kNames[4] = {"CH0 Spare", "CH1 Accel X", "CH2 Accel Y", "CH3 Accel Z"};
    auto* box = new QGroupBox("ADC", this);
    auto* grid = new QGridLayout(box);
    for (int channel = 0; channel < 4; ++channel) {
        auto* spin = new QSpinBox(box);
        spin->setObjectName(QString("adc%1").arg(channel));
        spin->setAccessibleName(kNames[channel]);
        spin->setRange(0, 65535);
        // Set before the connection below is made, so showing the initial value does not write it
        // back to the module.
        spin->setValue(m_module.adc(channel));
        connect(spin, &QSpinBox::valueChanged, this,
                [this, channel](int value) { m_module.setAdc(channel, value); });
        m_adc[static_cast<std::size_t>(channel)] = spin;
        grid->addWidget(new QLabel(kNames[channel], box), channel, 0);
        grid->addWidget(spin, channel, 1);
    }
    return box;
}

QWidget* EmulatorWindow::makeCard(const QString& folder)
{
    auto* box = new QGroupBox("SD card", this);
    auto* path = new QLabel(folder, box);
    path->setObjectName("cardFolder");
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    path->setWordWrap(true);
    auto* open = new QPushButton("Open Folder", box);
    open->setObjectName("openCardFolder");
    // The lambda keeps its own copy of the folder, since it runs long after the reference passed
    // in may have ended.
    connect(open, &QPushButton::clicked, this,
            [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(path);
    layout->addWidget(open, 0, Qt::AlignLeft);
    return box;
}

QWidget* EmulatorWindow::makeSpeed(bool atLineRate)
{
    auto* box = new QGroupBox("Line speed", this);
    auto* asSent = new QRadioButton(kAsFastAsSent, box);
    asSent->setObjectName("speedAsSent");
    auto* lineRate = new QRadioButton(kAtLineRate, box);
    lineRate->setObjectName("speedLineRate");
    (atLineRate ? lineRate : asSent)->setChecked(true);
    // The two buttons share a parent and so exclude each other: this one signal reports true when
    // the line rate is picked and false when the other is. The initial choice is set before
    // connecting and is therefore not announced.
    connect(lineRate, &QRadioButton::toggled, this, &EmulatorWindow::lineRateChosen);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(asSent);
    layout->addWidget(lineRate);
    return box;
}

void EmulatorWindow::refresh()
{
    // The channels are set from outside too (a rig's control client).
    for (int channel = 0; channel < 4; ++channel) {
        QSpinBox* spin = m_adc[static_cast<std::size_t>(channel)];
        // Only a differing value is written, which leaves a box alone while nothing has changed.
        // The blocker is needed because setValue() emits valueChanged, which would send the value
        // straight back through setAdc().
        if (spin->value() != m_module.adc(channel)) {
            const QSignalBlocker quiet(spin);
            spin->setValue(m_module.adc(channel));
        }
    }
    refreshPins();
    refreshTone();
    m_backlight->setText(QString("Backlight: %1 / 255").arg(m_module.dac(0)));
    // Only schedules a repaint; paintEvent() reads the module's screen and backlight when it runs.
    m_screen->update();
}

void EmulatorWindow::refreshPins()
{
    // Both bytes hold one bit per pin, bit 0 for P16. A direction bit of 1 means output: with
    // directions 0x05, P16 and P18 read "out" and are disabled, while the other six stay
    // clickable.
    const std::uint8_t levels = m_module.pinLevels();
    const std::uint8_t outputs = m_module.pinDirections();
    for (int i = 0; i < 8; ++i) {
        QCheckBox* pin = m_pins[static_cast<std::size_t>(i)];
        const bool output = (outputs >> i) & 1;
        pin->setText(QString("P%1 %2").arg(16 + i).arg(output ? "out" : "in"));
        pin->setChecked((levels >> i) & 1);
        pin->setEnabled(!output);
    }
}

void EmulatorWindow::refreshTone()
{
    const module::Module::Tone tone = m_module.lastTone();
    // Until a first tone has been played the other fields are not shown.
    if (!tone.any) {
        m_tone->setText("None yet");
        return;
    }
    m_tone->setText(QString("%1 Hz, %2 ms, attenuation %3")
                        .arg(tone.frequency)
                        .arg(tone.duration)
                        .arg(tone.attenuation));
}

} // namespace tavrel::emulator
