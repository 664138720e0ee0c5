#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrel {

// An open serial line to the module (or no line at all).
//
// write(): sends n bytes and returns the count the port accepted, 0 on
//   failure. It gives up 50 + 10 x n ms after it began; fewer bytes than asked
//   means the time-out expired or the line failed.
// read(): returns when n bytes have arrived; early, with what has arrived,
//   when more than 200 ms pass between two bytes; and at the latest
//   500 + 100 x n ms after it began, possibly with nothing. Fewer bytes than
//   requested means one of those time-outs expired, or the line hung up.
// drain(): waits until every byte written has left the PC (on the line, or
//   taken by the module), so that a wait that follows counts from there; false
//   when the line failed or the bytes did not leave within one write time-out.
// discardInput(): drops every byte received and not yet read; bytes waiting
//   to go out are untouched.
// A line that hung up (device unplugged, peer closed) is a disconnect: from
// then on reads return at once with what they have and writes report 0.
// closedBeforeAnyByte(): the line hung up before a single byte came from the
//   far end, on a kind of port whose server closes a connection it will not
//   serve that way (a network port shared with another client).
// takeNotes(): what the port has to say about how it was set up that is worth
//   a line in the trace and is no failure (a setting a server left
//   unanswered); each note is handed out once.
//
// Threads: a port is not safe to share; one thread at a time calls it, and
// nothing else may touch it meanwhile. In the console the window's thread
// opens and closes it and, between commands, drops stray input and asks
// disconnected(); a command or the Monitor's sampling has it to itself on the
// runner's thread, and hands it back before the window's thread uses it
// again. The command line uses it from its one thread.
class Port {
public:
    virtual ~Port() = default;
    [[nodiscard]] virtual int write(const std::uint8_t* data, int n) = 0;
    virtual int read(std::uint8_t* buf, int n) = 0;
    [[nodiscard]] virtual bool drain() { return true; }
    virtual void discardInput() = 0;
    virtual bool disconnected() const = 0;
    virtual bool closedBeforeAnyByte() const { return false; }
    virtual std::vector<std::string> takeNotes() { return {}; }
};

// No port open: every write reports 0 and every read returns nothing at once.
class NoPort : public Port {
public:
    [[nodiscard]] int write(const std::uint8_t*, int) override { return 0; }
    int read(std::uint8_t*, int) override { return 0; }
    void discardInput() override {}
    bool disconnected() const override { return true; }
};

// Why a port could not be opened: one of the steps of the open sequence, with
// the cause in plain words.
enum class OpenStep { None, Create, Setup, GetState, SetState, Timeouts };

struct OpenError {
    OpenStep step = OpenStep::None;
    std::string cause; // plain words for the operator, may be empty
};

// The cause when another program holds the port (or the emulator already
// serves another client).
constexpr const char* kPortInUse = "The port is in use by another program.";

// Said once when a line that was open is found closed by its far end.
constexpr const char* kClosedAtFarEnd =
    "The line was closed at the far end (the module was unplugged or the emulator ended).";

} // namespace tavrel
