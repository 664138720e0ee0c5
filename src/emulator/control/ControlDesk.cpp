#include "control/ControlDesk.h"

#include "emulatorlink/LinkHello.h"
#include "lines/SocketWatch.h"
#include "serial/Monotonic.h"

#include <QTimer>

namespace tavrel::emulator {

ControlDesk::ControlDesk(std::unique_ptr<Line> line, ControlRequests requests)
    : m_line(std::move(line)), m_requests(std::move(requests)), m_lastMs(monotonicMs())
{
    rewatch();
}

ControlDesk::~ControlDesk()
{
    m_readNotifier.reset();
    m_writeNotifier.reset();
    m_acceptNotifier.reset();
}

void ControlDesk::tick(std::int64_t now)
{
    const bool before = m_line->attached();
    m_line->tick(now); // a client that never says its hello
    if (before && !m_line->attached()) {
        m_pending.clear();
        rewatch();
    }
    if (m_line->attached() && now - m_lastMs >= kIdleMs) {
        m_line->hangUp();
        m_pending.clear();
        rewatch();
    }
}

void ControlDesk::acceptable()
{
    const bool before = m_line->attached();
    m_line->onAcceptable();
    if (!before && m_line->attached()) {
        m_pending.clear(); // a new client begins afresh
        m_lastMs = monotonicMs();
    } // a client refused because one is attached gives the attached one no more time
    rewatch();
}

void ControlDesk::readable()
{
    // A bounded read: never more than one request's room beyond what waits.
    std::vector<std::uint8_t> in;
    m_line->onReadable(in, link::kMaxControlLine + 1);
    if (!m_line->attached())
        m_pending.clear(); // the client left
    if (!in.empty())
        m_lastMs = monotonicMs();
    m_pending.append(in.begin(), in.end());
    answerLines();
    rewatch();
}

void ControlDesk::answerLines()
{
    std::size_t end = 0;
    // One answer at a time: the next request waits until the client took it.
    while (!m_stopping && m_line->writeFd() < 0 &&
           (end = m_pending.find('\n')) != std::string::npos && end <= link::kMaxControlLine) {
        std::string request = m_pending.substr(0, end);
        m_pending.erase(0, end + 1);
        if (!request.empty() && request.back() == '\r')
            request.pop_back();
        const ControlAnswer a = m_requests.answer(request);
        const std::string out = a.line + "\n" + a.data;
        m_line->send(reinterpret_cast<const std::uint8_t*>(out.data()), out.size());
        if (onUse)
            onUse();
        if (a.stop) {
            m_stopping = true;
            QTimer::singleShot(0, this, [this] {
                if (onStop)
                    onStop();
            });
        }
    }
    const std::size_t lineEnd = m_pending.find('\n');
    if (!m_stopping && m_line->writeFd() < 0 &&
        (lineEnd == std::string::npos ? m_pending.size() : lineEnd) > link::kMaxControlLine) {
        const std::string refusal = "error the request is longer than " +
                                    std::to_string(link::kMaxControlLine) + " bytes\n";
        m_line->send(reinterpret_cast<const std::uint8_t*>(refusal.data()), refusal.size());
        m_line->hangUp();
        m_pending.clear();
    }
}

void ControlDesk::writable()
{
    m_line->onWritable();
    m_lastMs = monotonicMs();
    answerLines(); // the requests that waited for the last answer to go
    rewatch();
}

void ControlDesk::rewatch()
{
    watchSocket(m_readNotifier, m_line->readFd(), QSocketNotifier::Read, this,
                [this] { readable(); });
    // While an answer waits to be taken, no more requests are read.
    if (m_readNotifier)
        m_readNotifier->setEnabled(m_line->writeFd() < 0 && !m_stopping);
    watchSocket(m_acceptNotifier, m_line->acceptFd(), QSocketNotifier::Read, this,
                [this] { acceptable(); });
    watchSocket(m_writeNotifier, m_line->writeFd(), QSocketNotifier::Write, this,
                [this] { writable(); });
}

} // namespace tavrel::emulator
