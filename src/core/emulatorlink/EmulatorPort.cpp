/*
 * Opens a port to the module emulator in one of two ways: attachStarting joins the user's lasting
 * emulator, starting it when absent, and openFresh starts a private one for this port. Both check
 * the rate, get a place for the link, wait for a started program's first output line and then
 * connect. Only openFresh leaves a child process and a place in the port, and by these the
 * destructor knows that it has an emulator to end. Reads and writes pass straight to the link,
 * while drain waits for the emulator to take what was written.
 */
#include "emulatorlink/EmulatorPort.h"

#include "emulatorlink/EmulatorControl.h"
#include "emulatorlink/EmulatorProgram.h"
#include "emulatorlink/ExecutableFolder.h"
#include "protocol/Numbers.h"
#include "serial/LineModel.h"
#include "serial/Timeouts.h"

#include <algorithm>

#include <string>
#include <vector>

namespace tavrel {

namespace {

const char* const kCannotStart = "The module emulator could not be started: ";
const char* const kRunsAlready =
    "The module emulator runs already, so the options given for it cannot apply; "
    "end it first (tavrel-cli emulator-stop) or use emulator:new.";

// Static, because ports keep a reference to the clock and need it until their destructors have
// run.
SteadyClock& machineClock()
{
    static SteadyClock clock;
    return clock;
}

std::string processId()
{
    return std::to_string(ChildProcess::ownPid());
}

} // namespace

// Text other than kNewName is taken as the lasting emulator without a check here. A fresh one
// ignores headless and beside, as it has no window.
std::unique_ptr<EmulatorPort> EmulatorPort::open(const std::string& portText,
                                                 const std::string& baudText, bool headless,
                                                 OpenError& error, const std::string& beside,
                                                 const std::vector<std::string>& options)
{
    const std::string folder = helperFolder();
    if (folder.empty()) {
        error = {OpenStep::Create,
                 std::string(kCannotStart) + "the console's own folder is unknown."};
        return nullptr;
    }
    const std::string program = folder + "/" + emulatorprogram::fileName();
    if (portText == kNewName)
        return openFresh(program, baudText, error, options);
    return attachStarting(program, baudText, headless, headless ? std::string() : beside, error,
                          options);
}

// Absent leaves error untouched, since for attachStarting it is no failure but the cue to start an
// emulator. The caller still gets the status and cause in the result.
LinkSocket::Result EmulatorPort::connectAt(const std::string& address, const std::string& baudText,
                                           OpenError& error)
{
    LinkSocket::Result r = LinkSocket::connect(address, textToLong(baudText), kWelcomeTimeoutMs);
    if (r.status == LinkSocket::Status::InUse)
        error = {OpenStep::Create, kPortInUse};
    else if (r.status == LinkSocket::Status::Failed)
        error = {OpenStep::Create, r.cause};
    return r;
}

std::unique_ptr<EmulatorPort> EmulatorPort::attachProgram(const std::string& program,
                                                          const std::string& baudText,
                                                          bool headless, OpenError& error)
{
    return attachStarting(program, baudText, headless, {}, error);
}

std::unique_ptr<EmulatorPort> EmulatorPort::attachProgramBeside(const std::string& program,
                                                                const std::string& baudText,
                                                                const std::string& beside,
                                                                OpenError& error)
{
    return attachStarting(program, baudText, false, beside, error);
}

// Tries to connect, and only if nobody serves there takes the start lock, tries again and starts
// the program. The lock is held until the function returns, so it covers the start and the connect
// after it, and a client waiting for it finds the new emulator on its second try.
std::unique_ptr<EmulatorPort> EmulatorPort::attachStarting(const std::string& program,
                                                           const std::string& baudText,
                                                           bool headless, const std::string& beside,
                                                           OpenError& error,
                                                           const std::vector<std::string>& options)
{
    // Must begin empty: after the last connect, an empty cause is the sign that connectAt has set
    // none.
    error = {};
    // Checked before anything is started, so a bad rate leaves no lasting emulator behind.
    if (textToLong(baudText) <= 0) {
        error = {OpenStep::SetState, "The rate " + baudText + " is not supported."};
        return nullptr;
    }
    std::string why;
    const std::optional<LinkPlace> place = LinkPlace::forUser(why);
    if (!place) {
        error = {OpenStep::Create, why};
        return nullptr;
    }
    // Moves the socket out of the result, so it can be used once per result and r.socket is null
    // afterwards.
    const auto made = [&](LinkSocket::Result& r) {
        auto port = std::make_unique<EmulatorPort>(std::move(r.socket), machineClock(),
                                                   textToLong(baudText));
        port->m_linkAddress = place->address;
        return port;
    };
    // This first try takes no lock, so joining a running emulator does not wait for another
    // client's start.
    LinkSocket::Result r = connectAt(place->address, baudText, error);
    // The connection was made but is given up: the socket closes with r when the function returns
    // null below.
    if (r.status != LinkSocket::Status::Absent && r.socket && !options.empty())
        error = {OpenStep::Create, kRunsAlready};
    if (r.status != LinkSocket::Status::Absent)
        return r.socket && options.empty() ? made(r) : nullptr;

    // None runs: start one, unless another client is starting it right now.
    const std::unique_ptr<StartLock> lock = StartLock::take(place->folder, kStartTimeoutMs * 2);
    // Another client may have started the emulator between the first try and the lock; without
    // this second look two would be started for one address.
    r = connectAt(place->address, baudText, error);
    const bool starts = r.status == LinkSocket::Status::Absent;
    if (starts) {
        std::vector<std::string> args{emulatorprogram::linkOption(), place->address};
        if (headless)
            args.push_back("--headless");
        else if (!beside.empty())
            args.insert(args.end(), {"--beside", beside});
        args.insert(args.end(), options.begin(), options.end());
        // Detached, because the lasting emulator must go on after this port and this process are
        // gone.
        std::unique_ptr<ChildProcess> child =
            ChildProcess::startDetached(program, args, place->folder + "/emulator.log", why);
        std::string address;
        // Only the arrival of the line matters, as the sign that the emulator is up; its text is
        // not used, and the connect below goes to place->address.
        if (!child || !child->readFirstLine(kStartTimeoutMs, address, why)) {
            error = {OpenStep::Create, kCannotStart + why};
            return nullptr;
        }
        r = connectAt(place->address, baudText, error);
    }
    if (!r.socket) {
        // InUse and Failed have their cause already; this fills in the one for an emulator still
        // absent after its start.
        if (error.cause.empty())
            error = {OpenStep::Create, kCannotStart + r.cause};
        return nullptr;
    }
    std::unique_ptr<EmulatorPort> port = made(r);
    // False when the second try found an emulator that another client had started meanwhile.
    port->m_startedItsWindow = starts && !headless;
    return port;
}

std::unique_ptr<EmulatorPort> EmulatorPort::openProgram(const std::string& program,
                                                        const std::string& baudText, bool headless,
                                                        OpenError& error)
{
    (void)headless; // a module of one run is never shown
    return openFresh(program, baudText, error, {});
}

// Starts an emulator at a place of its own, so no lock is needed and no running one is looked for.
// Until the port exists, each failure path must undo the start itself.
std::unique_ptr<EmulatorPort> EmulatorPort::openFresh(const std::string& program,
                                                      const std::string& baudText, OpenError& error,
                                                      const std::vector<std::string>& options)
{
    error = {};
    if (textToLong(baudText) <= 0) {
        error = {OpenStep::SetState, "The rate " + baudText + " is not supported."};
        return nullptr;
    }
    std::string why;
    std::optional<LinkPlace> place = LinkPlace::fresh(why);
    if (!place) {
        error = {OpenStep::Create, kCannotStart + why};
        return nullptr;
    }
    // The emulator ends by itself should this process end without closing it.
    std::vector<std::string> args{emulatorprogram::linkOption(),
                                  place->address,
                                  "--new-card",
                                  "--headless",
                                  "--parent",
                                  processId()};
    args.insert(args.end(), options.begin(), options.end());
    std::unique_ptr<ChildProcess> child = ChildProcess::start(program, args, why);
    std::string address;
    if (!child || !child->readFirstLine(kStartTimeoutMs, address, why)) {
        // The child is let go before its place is removed, the order the destructor keeps too.
        child.reset();
        place->remove();
        error = {OpenStep::Create, kCannotStart + why};
        return nullptr;
    }
    LinkSocket::Result r = connectAt(place->address, baudText, error);
    if (!r.socket) {
        child.reset();
        place->remove();
        return nullptr;
    }
    auto port =
        std::make_unique<EmulatorPort>(std::move(r.socket), machineClock(), textToLong(baudText));
    // From here the port owns the child and the place, and its destructor does the cleaning up.
    port->m_child = std::move(child);
    port->m_freshPlace = *place;
    port->m_linkAddress = place->address;
    return port;
}

EmulatorPort::EmulatorPort(std::unique_ptr<LinkSocket> link, Clock& clock, long baud)
    : m_link(std::move(link)), m_clock(clock), m_baud(baud)
{
}

// The order matters: the link is closed first, then the emulator is ended, and its place is
// removed last, when the process no longer needs it. For a lasting emulator m_child is null, so
// closing the link is all it notices.
EmulatorPort::~EmulatorPort()
{
    m_link.reset();
    if (m_child)
        endChild(); // a module of one run ends with its port
    m_freshPlace.remove();
}

// Every step may fail without harm to the next: with no desk, no answer or a refusal the wait is
// skipped, and m_child is reset in any case. After an "ok" the process gets up to 2 s to leave by
// itself, looked at every 10 ms.
void EmulatorPort::endChild()
{
    EmulatorControl::Reach how = EmulatorControl::Reach::Failed;
    std::string error;
    std::unique_ptr<EmulatorControl> desk =
        EmulatorControl::reach(m_linkAddress, m_clock, how, error);
    std::string answer;
    if (desk && desk->ask("stop", answer, error) && answer == "ok") {
        // Its link goes before its card: wait for the process itself.
        const std::int64_t until = m_clock.nowMs() + kChildEndWaitMs;
        while (m_child->running() && m_clock.nowMs() < until)
            m_clock.pause(10);
    }
    m_child.reset();
}

int EmulatorPort::read(std::uint8_t* buf, int n)
{
    const int got = m_link->read(buf, n);
    if (m_child && m_link->disconnected())
        m_child->running(); // reaps an emulator that has already ended; the rest at close
    return got;
}

bool EmulatorPort::drain()
{
    long left = m_link->unsentBytes();
    // A negative count means that it could not be had, which is a failure; zero means that all is
    // taken.
    if (left <= 0)
        return left == 0;
    // Set once from the bytes waiting at the start, so slow progress does not extend it.
    const std::int64_t until = m_clock.nowMs() + Timeouts::writeTotal(left);
    for (;;) {
        // An emulator at line rate takes the bytes as the line would: waiting
        // for what is left at the rate, not a whole millisecond, keeps a short
        // request's wait short (a Read ADC packet is 350 us at 115200).
        if (m_baud > 0)
            m_clock.pauseUs(std::clamp<std::int64_t>(LineModel::lineTimeUs(left, m_baud),
                                                     kMinDrainStepUs, 1000));
        else
            m_clock.pause(1);
        // Counted again before the deadline is tested, so bytes taken during the last pause still
        // make a success.
        left = m_link->unsentBytes();
        if (left <= 0)
            return left == 0;
        if (m_clock.nowMs() >= until)
            return false;
    }
}

} // namespace tavrel
