// The Windows COM port against a stand-in for the serial driver: the open
// sequence and its texts, the settings and time-outs it applies, the line
// that goes away, and the wait for the transmit queue to empty.
#include "link/SerialLink.h"
#include "serial/WinPort.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace tavrel::test {

namespace {

// Selects the one driver call that is to fail during an open; None lets the whole sequence
// succeed.
enum class Call { None, Create, Setup, GetState, SetState, Timeouts };

// Plays the serial driver in memory. It records what the port asks for, such as the name, queue
// sizes, settings, time-outs and purges, and the tests set its fields to choose failures, incoming
// bytes and queue lengths. Because the port closes through it, it must outlive any port opened on
// it.
class FakeComm : public CommApi {
public:
    Call failing = Call::None;
    // Returned by lastError() whichever call failed, not only after a failed create.
    DWORD createError = ERROR_FILE_NOT_FOUND;
    // The settings the line had before the port was opened, and therefore what closing has to put
    // back.
    DCB found{};
    std::wstring openedName;
    // In order of the calls: entry 0 is what opening applied, and entry 1 is what closing
    // restored.
    std::vector<DCB> statesSet;
    COMMTIMEOUTS timeoutsSet{};
    DWORD inQueue = 0, outQueue = 0;
    std::vector<DWORD> purges;
    int closes = 0;
    int reads = 0;
    std::deque<std::uint8_t> incoming;
    bool lineGone = false;
    std::deque<DWORD> outQueueSizes; // what ClearCommError reports, one per call
    // Milliseconds that only sleep() or a test moves, so waits take no real time and can be
    // checked exactly.
    std::int64_t clock = 0;

    FakeComm()
    {
        // Differs from 8N1 in data bits, parity and stop bits, and sets two flags, so both a
        // setting that should change and one that should be left alone can be seen.
        found.BaudRate = 9600;
        found.ByteSize = 7;
        found.Parity = EVENPARITY;
        found.StopBits = TWOSTOPBITS;
        found.fOutxCtsFlow = TRUE;
        found.fAbortOnError = TRUE;
    }

    HANDLE openDevice(const std::wstring& name) override
    {
        openedName = name;
        return failing == Call::Create ? INVALID_HANDLE_VALUE : kHandle;
    }
    BOOL setupComm(HANDLE, DWORD in, DWORD out) override
    {
        inQueue = in;
        outQueue = out;
        return failing != Call::Setup;
    }
    BOOL getCommState(HANDLE, DCB& dcb) override
    {
        dcb = found;
        return failing != Call::GetState;
    }
    BOOL setCommState(HANDLE, const DCB& dcb) override
    {
        statesSet.push_back(dcb);
        // Only the first call can be made to fail. A later one, such as the restore at close,
        // succeeds.
        return failing != Call::SetState || statesSet.size() > 1;
    }
    BOOL setCommTimeouts(HANDLE, const COMMTIMEOUTS& t) override
    {
        timeoutsSet = t;
        return failing != Call::Timeouts;
    }
    BOOL purgeComm(HANDLE, DWORD flags) override
    {
        purges.push_back(flags);
        return TRUE;
    }
    BOOL readFile(HANDLE, void* buf, DWORD n, DWORD& got) override
    {
        ++reads;
        // Hands over what is queued, up to n bytes. An empty queue gives success with 0 bytes, the
        // same result as a read time-out, so this call alone cannot show that the line has gone.
        got = 0;
        while (got < n && !incoming.empty()) {
            static_cast<std::uint8_t*>(buf)[got++] = incoming.front();
            incoming.pop_front();
        }
        return TRUE; // what Wine does when the terminal behind the port has gone
    }
    BOOL writeFile(HANDLE, const void*, DWORD n, DWORD& sent) override
    {
        // A vanished line takes no bytes, yet the call still reports success.
        sent = lineGone ? 0 : n;
        return TRUE;
    }
    BOOL clearCommError(HANDLE, DWORD& errors, COMSTAT& status) override
    {
        errors = 0;
        // The one call here that fails outright once the line has gone, and so what tells a
        // disconnect from plain silence.
        if (lineGone) {
            ::SetLastError(ERROR_NOT_READY);
            return FALSE;
        }
        if (!outQueueSizes.empty()) {
            status.cbOutQue = outQueueSizes.front();
            // The last size is kept and reported again and again, so a list with a single entry
            // stands for a queue that never moves.
            if (outQueueSizes.size() > 1)
                outQueueSizes.pop_front();
        }
        return TRUE;
    }
    BOOL closeHandle(HANDLE) override
    {
        ++closes;
        return TRUE;
    }
    DWORD lastError() override { return createError; }
    void sleep(DWORD ms) override { clock += ms; }
    std::int64_t nowMs() override { return clock; }

    // Any value will do that is neither null nor INVALID_HANDLE_VALUE; the fake never looks behind
    // it. It cannot be constexpr because of the cast.
    static inline const HANDLE kHandle = reinterpret_cast<HANDLE>(0x1234);
};

std::unique_ptr<WinPort> openFake(FakeComm& comm, const std::string& name = "COM5",
                                  const std::string& baud = "115200")
{
    OpenError error;
    auto port = WinPort::open(name, baud, error, comm);
    // Not a fatal assertion, since those work only in functions that return void. Callers must
    // check the pointer themselves before using it.
    EXPECT_TRUE(port) << openErrorText(error);
    return port;
}

// The step that fails, the text the message must begin with, and how many times the handle must be
// closed: 0 when it was never opened, otherwise 1.
struct FailCase {
    Call failing;
    const char* text;
    int closes;
};

class WinPortOpenFailure : public testing::TestWithParam<FailCase> {};

TEST_P(WinPortOpenFailure, NamesTheStepAndHoldsNoPort)
{
    FakeComm comm;
    comm.failing = GetParam().failing;
    OpenError error;
    EXPECT_FALSE(WinPort::open("COM5", "115200", error, comm));
    // rfind with position 0 can match only at the very start, so this tests for a prefix; the
    // cause after it may vary.
    EXPECT_EQ(openErrorText(error).rfind(GetParam().text, 0), 0u) << openErrorText(error);
    EXPECT_NE(openErrorText(error).find("\r\n"), std::string::npos) << "a cause line follows";
    EXPECT_EQ(comm.closes, GetParam().closes) << "an opened port is closed again";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WinPortOpenFailure,
    testing::Values(FailCase{Call::Create, "Error Creating Com Port Interface.", 0},
                    FailCase{Call::Setup, "Error Setting up Com Port", 1},
                    FailCase{Call::GetState, "Error Getting Port State.", 1},
                    FailCase{Call::SetState, "Error Setting Port State.", 1},
                    FailCase{Call::Timeouts, "Error Setting Port Timeouts", 1}));

TEST(WinPort, CreateFailuresSayWhatWindowsSaidInPlainWords)
{
    const struct {
        DWORD err;
        const char* cause;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, "There is no port COM7 on this computer."},
        {ERROR_PATH_NOT_FOUND, "There is no port COM7 on this computer."},
        {ERROR_ACCESS_DENIED, "The port is in use by another program."},
        {ERROR_SHARING_VIOLATION, "The port is in use by another program."},
    };
    // Two error codes share each text, so the operator sees a cause and not a number. The port
    // name in the first text has to be the one asked for.
    for (const auto& c : cases) {
        FakeComm comm;
        comm.failing = Call::Create;
        comm.createError = c.err;
        OpenError error;
        EXPECT_FALSE(WinPort::open("COM7", "115200", error, comm));
        EXPECT_EQ(error.step, OpenStep::Create);
        EXPECT_EQ(error.cause, c.cause) << c.err;
    }
    FakeComm comm;
    OpenError error;
    // The fake is set to succeed here, so the refusal must come from the check of the name before
    // the driver is called.
    EXPECT_FALSE(WinPort::open("", "115200", error, comm));
    EXPECT_EQ(openErrorText(error),
              "Error Creating Com Port Interface.\r\nNo port name was given.");
    EXPECT_TRUE(comm.openedName.empty()) << "nothing is opened for an empty name";
}

TEST(WinPort, DeviceNamesGetTheNamespacePrefixOnlyWhenBare)
{
    const struct {
        const char* text;
        const wchar_t* device;
    } cases[] = {
        {"COM5", L"\\\\.\\COM5"},
        {"com12", L"\\\\.\\com12"},
        {"\\\\.\\COM20", L"\\\\.\\COM20"},
        {"COMX", L"COMX"},
        {"COM", L"COM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WinPort::deviceName(c.text), c.device) << c.text;
}

TEST(WinPort, Opens8N1AtTheRateWithTheFixedTimeoutsAndRestoresAtClose)
{
    FakeComm comm;
    {
        // The port lives in this inner scope so that its destruction, which restores and closes,
        // happens before the checks below.
        auto port = openFake(comm, "COM5", "57600");
        ASSERT_TRUE(port);
        EXPECT_EQ(comm.openedName, L"\\\\.\\COM5");
        EXPECT_EQ(comm.inQueue, 10000u);
        EXPECT_EQ(comm.outQueue, 10000u);
        ASSERT_EQ(comm.statesSet.size(), 1u);
        // Refers into a vector that grows when the port closes, so it must not be used beyond this
        // scope.
        const DCB& set = comm.statesSet[0];
        EXPECT_EQ(set.BaudRate, 57600u);
        EXPECT_EQ(set.ByteSize, 8);
        EXPECT_EQ(set.Parity, NOPARITY);
        EXPECT_EQ(set.StopBits, ONESTOPBIT);
        EXPECT_FALSE(set.fAbortOnError) << "a line error must not stop every later transfer";
        EXPECT_TRUE(set.fOutxCtsFlow) << "other settings stay as found";
        EXPECT_EQ(comm.timeoutsSet.ReadIntervalTimeout, 200u);
        EXPECT_EQ(comm.timeoutsSet.ReadTotalTimeoutMultiplier, 100u);
        EXPECT_EQ(comm.timeoutsSet.ReadTotalTimeoutConstant, 500u);
        EXPECT_EQ(comm.timeoutsSet.WriteTotalTimeoutMultiplier, 10u);
        EXPECT_EQ(comm.timeoutsSet.WriteTotalTimeoutConstant, 50u);
        // One purge, of received bytes only: leftovers from before the open must not be taken for
        // an answer.
        EXPECT_EQ(comm.purges, std::vector<DWORD>{PURGE_RXCLEAR});
    }
    ASSERT_EQ(comm.statesSet.size(), 2u);
    EXPECT_EQ(comm.statesSet[1].BaudRate, 9600u) << "the settings found at open are put back";
    EXPECT_EQ(comm.statesSet[1].Parity, EVENPARITY);
    EXPECT_EQ(comm.closes, 1);
}

TEST(WinPort, ALineThatWentAwayIsADisconnectNotSilence)
{
    FakeComm comm;
    auto port = openFake(comm);
    ASSERT_TRUE(port);
    comm.incoming = {6, 15};
    std::uint8_t buf[4] = {};
    // Two of four bytes came and the status call still succeeds, so this counts as a time-out and
    // the port stays usable.
    EXPECT_EQ(port->read(buf, 4), 2) << "a short read that is a time-out";
    EXPECT_FALSE(port->disconnected());
    EXPECT_EQ(buf[1], 15);

    comm.lineGone = true;
    // The read itself reports success with 0 bytes; only the failing status call after it can turn
    // this into a disconnect.
    EXPECT_EQ(port->read(buf, 1), 0);
    EXPECT_TRUE(port->disconnected());
    // Once the disconnect is known, a read must not reach the driver again, which the unchanged
    // count shows. Writes and drains then fail as well.
    const int readsSoFar = comm.reads;
    EXPECT_EQ(port->read(buf, 1), 0);
    EXPECT_EQ(comm.reads, readsSoFar) << "later reads return at once";
    EXPECT_EQ(port->write(buf, 1), 0);
    EXPECT_FALSE(port->drain());
}

TEST(WinPort, DrainWaitsForTheTransmitQueueWithinTheWriteTimeout)
{
    FakeComm comm;
    auto port = openFake(comm);
    ASSERT_TRUE(port);
    // Three polls: 30 bytes waiting, then 12, then none, at which point drain() succeeds.
    comm.outQueueSizes = {30, 12, 0};
    EXPECT_TRUE(port->drain());

    comm.outQueueSizes = {5}; // a line that never takes the bytes
    // Sets a known start, because the waits of the first drain may have moved the clock.
    comm.clock = 1000;
    EXPECT_FALSE(port->drain());
    // The limit is the write time-out for the 5 bytes still queued: 50 ms plus 10 ms for each, so
    // it ends at 1100. The check is exact, so the sleeps between polls must not overshoot the
    // limit.
    EXPECT_EQ(comm.clock, 1000 + 50 + 10 * 5) << "gives up after the write time-out";
    // A stuck queue is no proof that the line has gone, so the port must remain usable.
    EXPECT_FALSE(port->disconnected());
}

} // namespace

} // namespace tavrel::test
