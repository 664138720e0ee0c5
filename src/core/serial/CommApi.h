#pragma once

#include <cstdint>
#include <string>
#include <windows.h>

namespace tavrel {

// The Win32 serial calls a WinPort makes, behind an interface so that tests
// can stand in for the driver. systemCommApi() makes the real calls.
// Windows only.
class CommApi {
public:
    virtual ~CommApi() = default;
    // Read and write access, no sharing, existing devices only, synchronous.
    virtual HANDLE openDevice(const std::wstring& name) = 0;
    virtual BOOL setupComm(HANDLE h, DWORD inQueue, DWORD outQueue) = 0;
    virtual BOOL getCommState(HANDLE h, DCB& dcb) = 0;
    virtual BOOL setCommState(HANDLE h, const DCB& dcb) = 0;
    virtual BOOL setCommTimeouts(HANDLE h, const COMMTIMEOUTS& timeouts) = 0;
    virtual BOOL purgeComm(HANDLE h, DWORD flags) = 0;
    virtual BOOL readFile(HANDLE h, void* buf, DWORD n, DWORD& got) = 0;
    virtual BOOL writeFile(HANDLE h, const void* data, DWORD n, DWORD& sent) = 0;
    virtual BOOL clearCommError(HANDLE h, DWORD& errors, COMSTAT& status) = 0;
    virtual BOOL closeHandle(HANDLE h) = 0;
    virtual DWORD lastError() = 0;
    virtual void sleep(DWORD ms) = 0;
    virtual std::int64_t nowMs() = 0;
};

CommApi& systemCommApi();

} // namespace tavrel
