/*
 * Talks to a running emulator's control desk in short request lines and collects what comes back.
 * reach connects at the address derived from the link's and yields the object that the other calls
 * work on; ask writes a request and reads one answer line, and askData then takes the counted
 * bytes that follow it. Nothing ties an answer to its request but their order on the one socket,
 * so an answer must be read to its end before the next request goes out. Failures are returned
 * with a text in error, except in waitEnded, which returns only false.
 */
#include "emulatorlink/EmulatorControl.h"

#include "emulatorlink/LinkHello.h"
#include "files/LocalFile.h"

#include <algorithm>
#include <filesystem>

namespace tavrel {

namespace {

const char* const kNoAnswer = "The module emulator did not answer the control request.";

// "ok 1234": the count; -1 when the line says no count.
long countIn(const std::string& answer)
{
    // Twelve characters leave at most nine digits after "ok ", so the sum below fits even a 32-bit
    // long.
    if (answer.size() < 4 || answer.compare(0, 3, "ok ") != 0 || answer.size() > 12)
        return -1;
    long n = 0;
    for (std::size_t i = 3; i < answer.size(); ++i) {
        if (answer[i] < '0' || answer[i] > '9')
            return -1;
        n = n * 10 + (answer[i] - '0');
    }
    return n;
}

} // namespace

std::unique_ptr<EmulatorControl>
EmulatorControl::reach(const std::string& linkAddress, Clock& clock, Reach& how, std::string& error)
{
    const std::string address = link::controlAddress(linkAddress);
    const std::int64_t until = clock.nowMs() + kBusyWaitMs;
    // Just InUse is tried again, every 50 ms. The deadline is looked at after an attempt, so at
    // least one is made.
    for (;;) {
        LinkSocket::Result r = LinkSocket::connectControl(address, kWelcomeTimeoutMs);
        if (r.socket) {
            how = Reach::Connected;
            return std::unique_ptr<EmulatorControl>(
                new EmulatorControl(std::move(r.socket), clock));
        }
        if (r.status == LinkSocket::Status::Absent) {
            how = Reach::Absent;
            error = "No emulator is running there.";
            return nullptr;
        }
        // One control client at a time: another one's request is short.
        if (r.status != LinkSocket::Status::InUse || clock.nowMs() >= until) {
            how = Reach::Failed;
            error = r.status == LinkSocket::Status::InUse
                        ? "The module emulator is busy with another control client."
                        : "The module emulator's control desk cannot be reached: " + r.cause;
            return nullptr;
        }
        clock.pause(50);
    }
}

bool EmulatorControl::readLine(std::string& line, std::string& error)
{
    line.clear();
    const std::int64_t until = m_clock.nowMs() + kAnswerTimeoutMs;
    // An answer may hold 128 characters before its line end; a 129th leaves the loop as no control
    // answer.
    while (line.size() <= link::kMaxControlLine) {
        std::uint8_t c = 0;
        if (m_socket->read(&c, 1) == 1) {
            if (c == '\n')
                return true;
            line += static_cast<char>(c);
            continue;
        }
        // Tested only when a read brought no byte, so bytes already there are still taken after
        // the deadline.
        if (m_socket->disconnected() || m_clock.nowMs() >= until) {
            error = kNoAnswer;
            return false;
        }
    }
    error = "The module emulator's answer is not a control answer.";
    return false;
}

bool EmulatorControl::ask(const std::string& request, std::string& answer, std::string& error)
{
    const std::string line = request + "\n";
    const int n = static_cast<int>(line.size());
    if (m_socket->write(reinterpret_cast<const std::uint8_t*>(line.data()), n) != n) {
        error = "The control request could not be sent to the module emulator.";
        return false;
    }
    return readLine(answer, error);
}

bool EmulatorControl::askData(const std::string& request, std::string& answer, std::string& data,
                              std::string& error)
{
    data.clear();
    if (!ask(request, answer, error))
        return false;
    // A refusal is a whole answer with no bytes behind it, so callers must look at answer even
    // after true.
    if (answer.compare(0, 6, "error ") == 0)
        return true;
    const long count = countIn(answer);
    // A plain "ok" counts as -1 and fails here like "ok 0". The upper bound is checked before the
    // resize, so an absurd count allocates nothing.
    if (count <= 0 || count > kMaxData) {
        error = "The module emulator's answer is not a control answer.";
        return false;
    }
    data.resize(static_cast<std::size_t>(count));
    std::size_t got = 0;
    // One new time-out covers the whole block, not each read.
    const std::int64_t until = m_clock.nowMs() + kAnswerTimeoutMs;
    while (got < data.size()) {
        const std::size_t want = std::min<std::size_t>(data.size() - got, 4096);
        // A negative read result would become a huge size in the cast, so it counts as zero bytes.
        got += static_cast<std::size_t>(
            std::max(0, m_socket->read(reinterpret_cast<std::uint8_t*>(&data[got]),
                                       static_cast<int>(want))));
        if (got < data.size() && (m_socket->disconnected() || m_clock.nowMs() >= until)) {
            error = "The module emulator sent " + std::to_string(got) + " of " +
                    std::to_string(count) + " bytes.";
            return false;
        }
    }
    return true;
}

bool EmulatorControl::waitEnded(const std::string& linkAddress, int timeoutMs)
{
    const std::int64_t until = m_clock.nowMs() + timeoutMs;
    for (;;) {
        std::uint8_t c = 0;
        if (!m_socket->disconnected())
            m_socket->read(&c, 1); // nothing more comes; the read sees the close
        std::error_code ec;
        // A failed lookup sets ec and counts as not ended, since the link may still be there.
        const bool linkLeft = std::filesystem::exists(localPath(linkAddress), ec);
        if (m_socket->disconnected() && !linkLeft && !ec)
            return true;
        if (m_clock.nowMs() >= until)
            return false;
        m_clock.pause(20);
    }
}

} // namespace tavrel
