/*
 * Forwards each serial call to its Win32 function and reports the result unchanged, so callers
 * judge failure by the BOOL or handle and then ask lastError(). One stateless object serves the
 * whole program.
 */
#include "serial/CommApi.h"

#include "serial/Monotonic.h"

namespace tavrel {

namespace {

class SystemCommApi : public CommApi {
public:
    HANDLE openDevice(const std::wstring& name) override
    {
        // Share mode 0 makes the open fail while another handle holds the device. No overlapped
        // flag is given, which is why readFile and writeFile can pass a null OVERLAPPED.
        return ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             0, nullptr);
    }
    BOOL setupComm(HANDLE h, DWORD inQueue, DWORD outQueue) override
    {
        return ::SetupComm(h, inQueue, outQueue);
    }
    BOOL getCommState(HANDLE h, DCB& dcb) override
    {
        // GetCommState expects the structure's size to be filled in beforehand.
        dcb.DCBlength = sizeof dcb;
        return ::GetCommState(h, &dcb);
    }
    BOOL setCommState(HANDLE h, const DCB& dcb) override
    {
        // The Win32 call takes a non-const pointer, so it gets a copy and the caller's settings
        // stay as they were.
        DCB copy = dcb;
        return ::SetCommState(h, &copy);
    }
    BOOL setCommTimeouts(HANDLE h, const COMMTIMEOUTS& timeouts) override
    {
        COMMTIMEOUTS copy = timeouts;
        return ::SetCommTimeouts(h, &copy);
    }
    BOOL purgeComm(HANDLE h, DWORD flags) override { return ::PurgeComm(h, flags); }
    BOOL readFile(HANDLE h, void* buf, DWORD n, DWORD& got) override
    {
        // Cleared first so that a failed call leaves a count of 0, not the caller's old value.
        got = 0;
        return ::ReadFile(h, buf, n, &got, nullptr);
    }
    BOOL writeFile(HANDLE h, const void* data, DWORD n, DWORD& sent) override
    {
        sent = 0;
        return ::WriteFile(h, data, n, &sent, nullptr);
    }
    BOOL clearCommError(HANDLE h, DWORD& errors, COMSTAT& status) override
    {
        return ::ClearCommError(h, &errors, &status);
    }
    BOOL closeHandle(HANDLE h) override { return ::CloseHandle(h); }
    // Ask right after the failing call and on the same thread: the code is kept per thread and
    // later calls may overwrite it.
    DWORD lastError() override { return ::GetLastError(); }
    void sleep(DWORD ms) override { ::Sleep(ms); }
    std::int64_t nowMs() override { return monotonicMs(); }
};

} // namespace

CommApi& systemCommApi()
{
    static SystemCommApi api;
    return api;
}

} // namespace tavrel
