#include "running/LineRunner.h"

#include "link/SerialLink.h"
#include "running/OffThread.h"
#include "running/QtOperator.h"
#include "running/RelayOperator.h"
#include "traffic/TrafficHandoff.h"

#include <QWidget>

namespace tavrel {

namespace {

// How often a running command's traffic reaches the Traffic window's log.
constexpr int kTrafficHandoffMs = 50;
// How often an idle open line is looked at for a hang-up.
constexpr int kIdleWatchMs = 250;

} // namespace

LineRunner::LineRunner(SerialLink& link, Clock& clock, TrafficHandoff& handoff, QtOperator& op,
                       QWidget* window)
    : m_link(link), m_clock(clock), m_handoff(handoff), m_op(op), m_window(window)
{
    m_trafficTimer.setInterval(kTrafficHandoffMs);
    connect(&m_trafficTimer, &QTimer::timeout, this, [this] { m_handoff.deliver(); });
    m_idleWatch.setInterval(kIdleWatchMs);
    connect(&m_idleWatch, &QTimer::timeout, this, &LineRunner::checkIdleLine);
    m_idleWatch.start();
}

LineRunner::~LineRunner()
{
    endSamplingNow();
}

bool LineRunner::lineOpen() const
{
    return m_link.isOpen();
}

void LineRunner::deliverTraffic()
{
    m_handoff.deliver();
}

void LineRunner::endSamplingNow()
{
    // No event loop here: the sampler ends within one request's time-out and
    // asks nothing of the window's thread.
    m_stopSampling = true;
    if (m_sampler.joinable())
        m_sampler.join();
    m_samplingActive = false;
    m_samplingEnded = nullptr;
}

QString LineRunner::refusalText(const QString& what)
{
    return QStringLiteral("%1 was not started: another command is using the line. "
                          "Try again when it has ended.")
        .arg(what);
}

bool LineRunner::refuseWhileBusy(const QString& what)
{
    if (!m_busy)
        return false;
    m_op.notice(refusalText(what).toStdString());
    return true;
}

void LineRunner::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

Outcome LineRunner::run(const QString& what, const Procedure& procedure)
{
    if (refuseWhileBusy(what))
        return Outcome::Refused;
    setBusy(true); // from here on a second request is refused
    stopSampling();
    m_op.beginCommand();
    RelayOperator relay(m_op, this);
    CommandContext ctx{m_link.port(), m_clock, relay};
    Outcome outcome = Outcome::Done;
    m_trafficTimer.start();
    runOffThread([&] { outcome = procedure(ctx); });
    m_trafficTimer.stop();
    useEnded();
    const bool stopped = m_op.stopRequested();
    m_op.endCommand(outcome);
    setBusy(false);
    if (stopped)
        emit commandStopped();
    return outcome;
}

bool LineRunner::useLink(const QString& what, const std::function<void(Operator&)>& use)
{
    if (refuseWhileBusy(what))
        return false;
    setBusy(true);
    stopSampling();
    use(m_op);
    m_handoff.deliver();
    emit lineChanged();
    setBusy(false);
    return true;
}

bool LineRunner::startSampling(const Sampling& sampling, std::function<void()> ended)
{
    if (refuseWhileBusy(QStringLiteral("The monitor")) || this->sampling())
        return false;
    m_stopSampling = false;
    m_samplingDone = false;
    m_samplingActive = true;
    m_samplingEnded = std::move(ended);
    auto relay = std::make_shared<RelayOperator>(m_op, this);
    m_sampler = std::thread([this, sampling, relay, &port = m_link.port()] {
        CommandContext ctx{port, m_clock, *relay};
        sampling(ctx, m_stopSampling);
        m_samplingDone = true;
        QMetaObject::invokeMethod(this, &LineRunner::samplingEnded, Qt::QueuedConnection);
    });
    m_trafficTimer.start();
    return true;
}

void LineRunner::stopSampling()
{
    if (!sampling())
        return;
    m_stopSampling = true;
    if (!m_samplingDone) {
        // The main window takes no input meanwhile, as during a command.
        m_op.beginCommand();
        m_joining = true; // the sampler's own word that it ended waits meanwhile
        runOffThread([this] { m_sampler.join(); });
        m_joining = false;
        m_op.endCommand();
    }
    samplingEnded();
}

void LineRunner::samplingEnded()
{
    if (m_joining || !m_samplingActive || !m_samplingDone)
        return; // seen to by stopSampling()
    if (m_sampler.joinable())
        m_sampler.join();
    m_samplingActive = false;
    if (!m_busy)
        m_trafficTimer.stop();
    std::function<void()> ended = std::move(m_samplingEnded);
    m_samplingEnded = nullptr;
    // The sampler's own closing line first, then a closed line said once.
    if (ended)
        ended();
    useEnded();
}

void LineRunner::useEnded()
{
    m_handoff.deliver();
    const bool wasOpen = m_link.isOpen();
    m_link.afterCommand(m_op);
    if (wasOpen != m_link.isOpen())
        emit lineChanged();
}

void LineRunner::checkIdleLine()
{
    if (m_busy || sampling() || !m_link.holdsPort())
        return;
    // Nothing is expected between commands (each command drops what came
    // before it anyway); looking drops it and notices a hang-up.
    Port& port = m_link.port();
    port.discardInput();
    if (!port.disconnected())
        return;
    m_link.afterCommand(m_op);
    emit lineChanged();
}

} // namespace tavrel
