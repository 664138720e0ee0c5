#pragma once

#include "control/ControlRequests.h"
#include "lines/Line.h"

#include <QObject>
#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tavrel::emulator {

// The emulator's control desk: one control client at a time on a line of its
// own, beside the module's line, whose requests it reads line by line and
// answers. A line longer than the limit is refused and the client closed; a
// client that says nothing for kIdleMs is closed; while an answer has not been
// taken, no more is read. The module's line and bytes are never touched.
class ControlDesk : public QObject {
public:
    static constexpr std::int64_t kIdleMs = 10'000;

    ControlDesk(std::unique_ptr<Line> line, ControlRequests requests);
    ~ControlDesk() override;

    // A request was done (the window may show what changed).
    std::function<void()> onUse;
    // "stop" was answered: the emulator ends.
    std::function<void()> onStop;

    // Closes a client that has been silent for too long.
    void tick(std::int64_t nowMs);

private:
    void acceptable();
    void readable();
    void writable();
    void answerLines();
    void rewatch();

    std::unique_ptr<Line> m_line;
    ControlRequests m_requests;
    std::string m_pending; // what arrived after the last whole request
    bool m_stopping = false;
    std::int64_t m_lastMs = 0;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    std::unique_ptr<QSocketNotifier> m_acceptNotifier;
};

} // namespace tavrel::emulator
