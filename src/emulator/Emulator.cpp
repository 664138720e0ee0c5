/*
 * Moves bytes between a line and the module on one event loop. Input goes from lineReadable into
 * m_conditions, which holds it until due; pump feeds it to the module, whose sink puts the answers
 * back into m_conditions, and pump sends those when their time comes. Whatever changes the room or
 * the descriptors ends in rewatch, which decides what to wait for next. start must succeed before
 * the loop runs these handlers, and finish takes everything down once.
 */
#include "Emulator.h"

#include "ParentWatch.h"
#include "emulatorlink/LinkHello.h"
#include "lines/DeviceLine.h"
#include "lines/SocketWatch.h"
#include "lines/TcpLine.h"
#include "lines/TokenLine.h"
#include "serial/Monotonic.h"
#include "window/ScreenImage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <cstdio>
#include <filesystem>

namespace tavrel::emulator {

// m_options is declared first and so is initialised first; the other members read it, since the
// parameter has already been moved from.
Emulator::Emulator(EmulatorOptions options)
    : m_options(std::move(options)), m_conditions(0, m_options.fault),
      m_idle(m_options.idleExitSeconds() * 1000, monotonicMs()), m_lineRate(m_options.lineRate)
{
    connect(&m_pumpTimer, &PumpTimer::timeout, this, &Emulator::pump);
    connect(&m_tickTimer, &QTimer::timeout, this, &Emulator::tick);
    // Started by a console: when the console is gone (even by a crash), so is
    // its emulator.
    if (m_options.parentPid > 0) {
        connect(&m_parentTimer, &QTimer::timeout, this, [this] {
            if (parentGone(m_options.parentPid))
                QCoreApplication::quit();
        });
        m_parentTimer.start(500);
    }
}

Emulator::~Emulator()
{
    // Does nothing when finish has already run.
    finish();
}

bool Emulator::start(std::string& error)
{
    m_startNs = monotonicNs();
    if (!m_options.trace.empty()) {
        m_trace = std::make_unique<tavrel::TraceFile>(m_options.trace);
        if (!m_trace->isOpen()) {
            error = "cannot write the trace file " + m_options.trace;
            return false;
        }
    }
    // The user's lasting card is used just for a local line with neither a folder nor a new card
    // asked for; --local-tcp counts too, as it fills the same field.
    const bool userCard =
        m_options.sdFolder.empty() && !m_options.newCard && !m_options.local.empty();
    if (!(userCard ? m_card.prepareUserCard(error) : m_card.prepare(m_options.sdFolder, error)))
        return false;
    module::ModuleConfig config;
    config.sdFolder = m_card.path();
    config.nakAll = m_options.fault.kind == Fault::Kind::Nak;
    config.printScreenMs = m_options.printScreenMs;
    m_module = std::make_unique<module::Module>(config);
    m_module->setSink([this](const std::uint8_t* data, std::size_t n) {
        // During feed, m_answerNs holds the time the request was through, and the answer is timed
        // from there. Output the module makes on its own, as from a tick, finds 0 and is timed
        // from the clock.
        m_conditions.answered(data, n, m_answerNs != 0 ? m_answerNs : monotonicNs());
    });
    m_module->onChange = [this] { emit changed(); };
    for (const AdcWaveOption& w : m_options.adcWaves)
        m_module->setAdcWave(w.channel, w.wave);
    for (const PinToggleOption& t : m_options.pinToggles)
        m_module->setPinToggle(t.pin, t.periodMs);

    if (!m_signals.install()) {
        error = "cannot watch signals";
        return false;
    }
    connect(&m_signals, &SignalWatch::endAsked, this, [] { QCoreApplication::quit(); });
    connect(&m_signals, &SignalWatch::screenshotAsked, this, &Emulator::writeScreenshot);

    // The line comes first: the wake-up, the pacing and rewatch below all work on m_line, and
    // rewatch does not check it for null.
    if (!openLine(error) || !openControl(error))
        return false;
    m_line->setWakeUp([this] { lineReadable(); });
    updatePacing();
    m_tickTimer.start(kTickMs);
    rewatch();
    return true;
}

bool Emulator::openLine(std::string& error)
{
    // Tested before the rest because --local-tcp also sets m_options.local; a plain --local falls
    // through to openDeviceLine.
    if (!m_options.local.empty() && m_options.localTcp) {
        std::unique_ptr<TokenLine> local = TokenLine::create(m_options.local, error);
        if (!local)
            return false;
        m_address = m_options.local;
        m_line = std::move(local);
        return true;
    }
    if (m_options.tcpPort >= 0) {
        std::unique_ptr<TcpLine> tcp = TcpLine::create(m_options.tcpHost, m_options.tcpPort, error);
        if (!tcp)
            return false;
        // The port is asked of the line, not of the options: with --tcp 0 the system picks it, and
        // the client needs the real number.
        m_address = m_options.tcpHost + ":" + std::to_string(tcp->port());
        m_line = std::move(tcp);
        return true;
    }
    m_line = openDeviceLine(m_options, m_address, error);
    return m_line && (m_options.link.empty() || makeLink(error));
}

bool Emulator::openControl(std::string& error)
{
    std::unique_ptr<Line> line;
    if (m_options.controlTcpPort >= 0) {
        line = TokenLine::create(
            m_options.controlSecret, error, SocketLine::Client::Control,
            {m_options.controlTcpHost, m_options.controlTcpPort, "--control-tcp"});
    } else if (!m_options.local.empty()) {
        const std::string address = link::controlAddress(m_options.local);
        line = m_options.localTcp ? std::unique_ptr<Line>(TokenLine::create(
                                        address, error, SocketLine::Client::Control))
                                  : openLocalControlLine(address, error);
    } else {
        // A run without a control desk is no failure: m_control stays null, and tick checks for
        // that.
        return true;
    }
    if (!line)
        return false;
    const auto picture = [this] {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // An empty string stands for a picture that could not be encoded.
        if (!screenImage(m_module->screen()).save(&buffer, "PNG"))
            return std::string();
        return png.toStdString();
    };
    const auto bringForward = [this] {
        if (!showWindow)
            return false;
        showWindow();
        return true;
    };
    ControlRequests requests(*m_module, picture, bringForward);
    m_control = std::make_unique<ControlDesk>(std::move(line), std::move(requests));
    // Use of the desk counts as use of the emulator, so a client that only works the inputs also
    // holds off the idle exit.
    m_control->onUse = [this] {
        m_idle.used(monotonicMs());
        emit changed();
    };
    m_control->onStop = [] { QCoreApplication::quit(); };
    return true;
}

bool Emulator::makeLink(std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // A link left behind by an earlier run is replaced; anything else is kept.
    if (fs::is_symlink(m_options.link, ec))
        fs::remove(m_options.link, ec);
    // A failed remove is not tested by itself: the name is then still taken, so this call fails
    // and reports it.
    fs::create_symlink(m_address, m_options.link, ec);
    if (ec) {
        error = "--link: cannot make '" + m_options.link + "': " + ec.message();
        return false;
    }
    return true;
}

void Emulator::lineAcceptable()
{
    m_line->onAcceptable();
    m_idle.used(monotonicMs());
    rewatch();
}

void Emulator::lineReadable()
{
    // No more than the input buffer takes: a flood stays with the kernel and
    // a paced line holds the writer back.
    std::vector<std::uint8_t> in;
    // Reading can also gain or lose the client, so the state is compared across the call; either
    // change counts as use, even without bytes.
    const bool wasAttached = m_line->attached();
    m_line->onReadable(in, m_conditions.room());
    if (!in.empty() || m_line->attached() != wasAttached)
        m_idle.used(monotonicMs());
    // The client's rate may have changed with that read, so it is set before received() gets the
    // new bytes.
    updatePacing();
    bool hangUp = false;
    if (m_options.fault.kind == Fault::Kind::HangupAfter && !in.empty()) {
        // With hangup-after=10 and 8 bytes received, 2 are left: of 5 new bytes the first 2 are
        // kept and the line hangs up. With 0 the first bytes to arrive are all cut.
        const long left = m_options.fault.value - m_received;
        if (static_cast<long>(in.size()) >= left) {
            in.resize(static_cast<std::size_t>(left > 0 ? left : 0));
            hangUp = true;
        }
    }
    m_received += static_cast<long>(in.size());
    // Handed over before the hang-up, so the module still gets the bytes up to the limit.
    m_conditions.received(in, monotonicNs());
    if (hangUp) {
        m_line->hangUp();
        m_received = 0; // a TCP line takes its next client, who gets the same count
    }
    pump();
}

void Emulator::lineWritable()
{
    m_line->onWritable();
    rewatch();
}

void Emulator::pump()
{
    // One time serves the whole pass, so input, output and trace agree on what is due.
    const std::int64_t now = monotonicNs();
    const std::vector<std::uint8_t> in = m_conditions.takeIncoming(now);
    if (!in.empty()) {
        trace(tavrel::Direction::Tx, in, now);
        // The module answers the moment the request's last byte is through on
        // the line: the time the loop took to wake is not line time, and
        // counting it would hold every answer back by it.
        m_answerNs = m_conditions.takenThroughNs();
        m_module->feed(in.data(), in.size(), now / 1'000'000);
        m_answerNs = 0;
    }
    // Taken after feed, so an answer that is already due leaves in this same pass.
    const std::vector<std::uint8_t> out = m_conditions.takeOutgoing(now);
    if (!out.empty()) {
        trace(tavrel::Direction::Rx, out, now);
        m_line->send(out.data(), out.size());
    }
    const std::int64_t next = m_conditions.wakeNs(now, kBatchNs);
    if (next != LineConditions::kNever)
        m_pumpTimer.startAt(next);
    // Taking input may have made room, so a line that was held back can be read again.
    rewatch();
}

void Emulator::tick()
{
    const std::int64_t now = monotonicMs();
    m_module->tick(now);
    m_line->tick(now);
    if (m_control)
        m_control->tick(now);
    // A COM line reports no client at all, so there only arriving bytes and the control desk hold
    // off the idle exit.
    if (m_line->attached())
        m_idle.used(now);
    else if (m_idle.expired(now))
        QCoreApplication::quit(); // nobody has used it for its idle time
    // The module's time-outs may have produced output, which pump sends or schedules.
    pump();
}

void Emulator::setPacedAtLineRate(bool on)
{
    m_lineRate = on;
    updatePacing();
}

void Emulator::updatePacing()
{
    // m_line is null before start and after finish, when the rate falls back to the option. A rate
    // of 0 given to setBaud means no pacing.
    const long clientBaud = m_line ? m_line->clientBaud() : 0;
    const long lineBaud = clientBaud > 0 ? clientBaud : m_options.baud;
    m_conditions.setBaud(m_lineRate ? lineBaud : 0);
}

void Emulator::rewatch()
{
    watchSocket(m_readNotifier, m_line->readFd(), QSocketNotifier::Read, this,
                [this] { lineReadable(); });
    // Without room the notifier is switched off: left on, it would fire again and again for bytes
    // nobody takes.
    if (m_readNotifier)
        m_readNotifier->setEnabled(m_conditions.wantsInput());
    watchSocket(m_acceptNotifier, m_line->acceptFd(), QSocketNotifier::Read, this,
                [this] { lineAcceptable(); });
    watchSocket(m_writeNotifier, m_line->writeFd(), QSocketNotifier::Write, this,
                [this] { lineWritable(); });
    // A line without descriptors keeps what arrived while the module had no
    // room: it is read as soon as there is.
    if (!m_readSoon && m_conditions.wantsInput() && m_line->inputWaiting()) {
        // At most one read is queued at a time. It goes through the event loop because
        // lineReadable ends in pump and pump in rewatch, so a direct call would recurse; the flag
        // falls before the read so that its own rewatch can queue the next.
        m_readSoon = true;
        QTimer::singleShot(0, this, [this] {
            m_readSoon = false;
            lineReadable();
        });
    }
}

void Emulator::writeScreenshot()
{
    if (m_options.screenshot.empty() || !m_module)
        return;
    if (!writeScreenPng(m_module->screen(), QString::fromStdString(m_options.screenshot)))
        std::fprintf(stderr, "tavrel-emulator: cannot write '%s'\n", m_options.screenshot.c_str());
}

void Emulator::trace(tavrel::Direction direction, const std::vector<std::uint8_t>& bytes,
                     std::int64_t nowNs)
{
    if (!m_trace)
        return;
    // Nanoseconds since the start become microseconds: 3,500,000 ns is recorded as 3500.
    m_trace->record(tavrel::TrafficChunk{(nowNs - m_startNs) / 1000, direction, bytes});
    m_trace->flush(); // whole lines on disk, for a reader that follows the file
}

void Emulator::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // Must come before the resets below, as the picture is taken from the module.
    if (m_line)
        writeScreenshot(); // only a run that started has a screen worth keeping
    // The notifiers go before the line whose descriptors they watch, and the control desk before
    // the module its requests refer to.
    m_readNotifier.reset();
    m_writeNotifier.reset();
    m_acceptNotifier.reset();
    m_control.reset();
    m_line.reset();
    if (!m_options.link.empty()) {
        std::error_code ec;
        // Removed only while it still points at this run's address, so a link that another run has
        // since put there stays.
        if (std::filesystem::read_symlink(m_options.link, ec) == m_address)
            std::filesystem::remove(m_options.link, ec);
    }
    m_module.reset();
    m_card.release();
}

} // namespace tavrel::emulator
