#include "window/EmulatorWindow.h"

#include "window/AdcPanel.h"
#include "window/ElidedLabel.h"
#include "window/ScreenImage.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace tavrel::emulator {

ScreenView::ScreenView(const module::Module& module, int scale, QWidget* parent)
    : QWidget(parent), m_module(module), m_scale(scale)
{
    setFixedSize(sizeHint());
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
    // Made in the order the keyboard's Tab goes through them.
    QWidget* pins = makePins();
    QWidget* tone = makeTone();
    m_adc = new AdcPanel(m_module, this);
    QWidget* speed = makeSpeed(atLineRate);
    QWidget* card = makeCard(cardFolder, layout.panel == EmulatorLayout::Panel::Below);
    arrange(layout, pins, tone, speed, card);
    refresh();
}

QString EmulatorWindow::titleFor(const QString& line)
{
    return QString("%1 on %2").arg(kTitle, line);
}

void EmulatorWindow::arrange(EmulatorLayout layout, QWidget* pins, QWidget* tone, QWidget* speed,
                             QWidget* card)
{
    if (layout.panel == EmulatorLayout::Panel::Beside) {
        auto* side = new QVBoxLayout;
        for (QWidget* part : {pins, tone, static_cast<QWidget*>(m_adc), speed, card,
                              static_cast<QWidget*>(m_backlight)})
            side->addWidget(part);
        side->addStretch();
        auto* whole = new QHBoxLayout(this);
        whole->addWidget(m_screen, 0, Qt::AlignTop);
        whole->addLayout(side);
        return;
    }
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(m_screen, 0, Qt::AlignHCenter);
    if (layout.panel == EmulatorLayout::Panel::Below) {
        // Two columns under the screen (the pins and the tone beside the ADC,
        // the backlight beside the line speed), the card's folder across both
        // with its button at the side: low enough for a 768-pixel screen.
        auto* left = new QVBoxLayout;
        left->addWidget(pins);
        left->addWidget(tone);
        left->addStretch();
        auto* panel = new QGridLayout;
        panel->addLayout(left, 0, 0);
        panel->addWidget(m_adc, 0, 1);
        panel->addWidget(m_backlight, 1, 0);
        panel->addWidget(speed, 1, 1);
        panel->addWidget(card, 2, 0, 1, 2);
        whole->addLayout(panel);
    } else {
        // One page at a time, no wider than the screen at 1x: beside a
        // console on a screen of 1280 x 720 (2560 x 1440 drawn at twice the size).
        auto* pages = new QTabWidget(this);
        auto page = [pages](const QString& name, std::initializer_list<QWidget*> parts) {
            auto* holder = new QWidget(pages);
            auto* column = new QVBoxLayout(holder);
            for (QWidget* part : parts)
                column->addWidget(part);
            column->addStretch();
            pages->addTab(holder, name);
        };
        page("Pins", {pins, tone, m_backlight});
        page("ADC", {m_adc});
        page("Line and card", {speed, card});
        whole->addWidget(pages);
    }
    whole->addStretch();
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
        auto* pin = new QCheckBox(QString("P%1").arg(16 + i), box);
        pin->setObjectName(QString("P%1").arg(16 + i));
        // Only an input can be driven from outside; outputs follow the module.
        connect(pin, &QCheckBox::clicked, this, [this, i](bool high) {
            m_module.setInputLevel(16 + i, high);
            refresh();
        });
        m_pins[static_cast<std::size_t>(i)] = pin;
        grid->addWidget(pin, i % 4, i / 4);
    }
    addToggle(grid, 4);
    return box;
}

void EmulatorWindow::addToggle(QGridLayout* grid, int row)
{
    // One pin's toggle at a time: the pin, and how often it flips (0 keeps an
    // input where its check box puts it; otherwise it flips every period,
    // starting from that level). The pins that toggle say so beside their name.
    QWidget* box = grid->parentWidget();
    m_togglePin = new QComboBox(box);
    m_togglePin->setObjectName("togglePin");
    m_togglePin->setAccessibleName("Toggle pin");
    int first = -1;
    for (int pin = 16; pin <= 23; ++pin) {
        m_togglePin->addItem(QString("P%1").arg(pin));
        if (first < 0 && m_module.pinToggle(pin) > 0)
            first = pin - 16;
    }
    m_togglePin->setCurrentIndex(first < 0 ? 0 : first);
    m_togglePeriod = new QSpinBox(box);
    m_togglePeriod->setObjectName("togglePeriod");
    m_togglePeriod->setAccessibleName("Toggle period");
    m_togglePeriod->setToolTip("The chosen input flips every this many milliseconds");
    m_togglePeriod->setRange(0, kMaxTogglePeriodMs);
    m_togglePeriod->setSpecialValueText("steady");
    m_togglePeriod->setSuffix(" ms");
    showToggle();
    connect(m_togglePin, &QComboBox::currentIndexChanged, this, &EmulatorWindow::showToggle);
    connect(m_togglePeriod, &QSpinBox::valueChanged, this, [this](int periodMs) {
        m_module.setPinToggle(16 + m_togglePin->currentIndex(), periodMs);
        refreshPins();
    });
    grid->addWidget(new QLabel("Toggle:", box), row, 0);
    grid->addWidget(m_togglePin, row, 1);
    grid->addWidget(m_togglePeriod, row + 1, 0, 1, 2);
}

void EmulatorWindow::showToggle()
{
    const std::int64_t period = m_module.pinToggle(16 + m_togglePin->currentIndex());
    const QSignalBlocker quiet(m_togglePeriod); // showing is not choosing
    m_togglePeriod->setValue(static_cast<int>(std::min<std::int64_t>(period, kMaxTogglePeriodMs)));
}

QWidget* EmulatorWindow::makeCard(const QString& folder, bool buttonBeside)
{
    auto* box = new QGroupBox("SD card", this);
    // A path does not wrap well (a break after a drive's colon reads as two
    // things): one line, elided in the middle where narrow, whole in its tooltip.
    auto* path = new ElidedLabel(box);
    path->setFullText(folder);
    path->setObjectName("cardFolder");
    path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* open = new QPushButton("Open Folder", box);
    open->setObjectName("openCardFolder");
    connect(open, &QPushButton::clicked, this,
            [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
    QBoxLayout* layout = buttonBeside ? static_cast<QBoxLayout*>(new QHBoxLayout(box))
                                      : static_cast<QBoxLayout*>(new QVBoxLayout(box));
    layout->addWidget(path, buttonBeside ? 1 : 0);
    layout->addWidget(open, 0, buttonBeside ? Qt::AlignVCenter : Qt::AlignLeft);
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
    connect(lineRate, &QRadioButton::toggled, this, &EmulatorWindow::lineRateChosen);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(asSent);
    layout->addWidget(lineRate);
    return box;
}

void EmulatorWindow::refresh()
{
    m_adc->showModule(); // the channels are set from outside too (a rig's control client)
    refreshPins();
    refreshTone();
    m_backlight->setText(QString("Backlight: %1 / 255").arg(m_module.dac(0)));
    m_screen->update();
}

void EmulatorWindow::refreshPins()
{
    const std::uint8_t levels = m_module.pinLevels();
    const std::uint8_t outputs = m_module.pinDirections();
    for (int i = 0; i < 8; ++i) {
        QCheckBox* pin = m_pins[static_cast<std::size_t>(i)];
        const bool output = (outputs >> i) & 1;
        const std::int64_t toggle = m_module.pinToggle(16 + i);
        const bool toggling = !output && toggle > 0;
        pin->setText(
            QString("P%1 %2%3").arg(16 + i).arg(output ? "out" : "in").arg(toggling ? " ~" : ""));
        pin->setToolTip(toggling ? QString("Toggles every %1 ms").arg(toggle) : QString());
        pin->setChecked((levels >> i) & 1);
        pin->setEnabled(!output);
    }
}

void EmulatorWindow::refreshTone()
{
    const module::Module::Tone tone = m_module.lastTone();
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
