/*
 * Runs the module's end of a COM port on QSerialPort. create opens and sets up the port before a
 * line exists, so a ComLine holds a port that was opened and configured. Arriving bytes raise
 * readyRead, which wakes the loop; the loop then takes them through onReadable, and writeSome
 * queues output within a bound.
 */
#include "ComLine.h"

#include <QSerialPort>

namespace tavrel::emulator {

namespace {

// "COM6" as the operator writes it; the port class takes names without the
// device-namespace prefix.
QString portName(const std::string& port)
{
    QString name = QString::fromStdString(port);
    if (name.startsWith(QStringLiteral("\\\\.\\")))
        name = name.mid(4);
    return name;
}

} // namespace

ComLine::ComLine(std::unique_ptr<QSerialPort> port, long baud)
    : m_port(std::move(port)), m_baud(baud)
{
    // The port is sender and context alike, so the connection ends with m_port, which this line
    // owns.
    QObject::connect(m_port.get(), &QSerialPort::readyRead, m_port.get(), [this] { wakeUp(); });
}

ComLine::~ComLine() = default;

std::unique_ptr<ComLine> ComLine::create(const std::string& port, long baud, std::string& error)
{
    const long rate = baud > 0 ? baud : kDefaultBaud;
    auto serial = std::make_unique<QSerialPort>(portName(port));
    serial->setReadBufferSize(kHeld);
    if (!serial->open(QIODevice::ReadWrite)) {
        error = "--com: " + port + ": " + serial->errorString().toStdString();
        return nullptr;
    }
    // Set after opening, so a rate or format the device refuses shows up here; the early return
    // destroys `serial`, which closes the port.
    if (!serial->setBaudRate(static_cast<qint32>(rate)) ||
        !serial->setDataBits(QSerialPort::Data8) || !serial->setParity(QSerialPort::NoParity) ||
        !serial->setStopBits(QSerialPort::OneStop) ||
        !serial->setFlowControl(QSerialPort::NoFlowControl)) {
        error = "--com: " + port + ": " + serial->errorString().toStdString();
        return nullptr;
    }
    // The module's side of the cable is ready as soon as it runs.
    serial->setDataTerminalReady(true);
    serial->setRequestToSend(true);
    return std::unique_ptr<ComLine>(new ComLine(std::move(serial), rate));
}

void ComLine::onReadable(std::vector<std::uint8_t>& in, std::size_t max)
{
    // Compared as unsigned before the cast, so a huge max becomes 4096 instead of a negative
    // count.
    const qint64 want = static_cast<qint64>(max < static_cast<std::size_t>(kHeld) ? max : kHeld);
    if (want <= 0)
        return;
    const QByteArray got = m_port->read(want);
    in.insert(in.end(), got.begin(), got.end());
}

bool ComLine::inputWaiting() const
{
    return m_port->bytesAvailable() > 0;
}

bool ComLine::reachable() const
{
    return m_port->isOpen();
}

long ComLine::writeSome(const std::uint8_t* data, std::size_t n)
{
    // Output nobody reads is dropped beyond the queue's bound, as on every line.
    const qint64 queued = m_port->bytesToWrite();
    const qint64 room = queued < static_cast<qint64>(kMaxQueued) ? kMaxQueued - queued : 0;
    const qint64 take = static_cast<qint64>(n) < room ? static_cast<qint64>(n) : room;
    // With room for 30 of 100 bytes, 30 are queued, 70 dropped and 100 reported as taken.
    if (take > 0 && m_port->write(reinterpret_cast<const char*>(data), take) != take)
        return -2;
    return static_cast<long>(n);
}

void ComLine::hangUp()
{
    dropOutput();
    m_port->clear(QSerialPort::AllDirections);
}

} // namespace tavrel::emulator
