#include "SignalWatch.h"

#include <QWinEventNotifier>
#include <windows.h>

namespace tavrel::emulator {

namespace {

// Set by the console's handler, which runs on a thread of its own.
HANDLE g_ended = nullptr;

BOOL WINAPI onConsoleEvent(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    ::SetEvent(g_ended);
    // The console window closing ends the process when this returns: give the
    // loop a moment to remove what the run made.
    if (event == CTRL_CLOSE_EVENT)
        ::Sleep(2000);
    return TRUE;
}

} // namespace

SignalWatch::SignalWatch() = default;
SignalWatch::~SignalWatch() = default;

bool SignalWatch::install()
{
    if (!g_ended)
        g_ended = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!g_ended)
        return false;
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE); // fails only where there is no console
    auto notifier = std::make_unique<QWinEventNotifier>(g_ended);
    connect(notifier.get(), &QWinEventNotifier::activated, this, &SignalWatch::take);
    m_notifier = std::move(notifier);
    return true;
}

void SignalWatch::take()
{
    emit endAsked();
}

} // namespace tavrel::emulator
