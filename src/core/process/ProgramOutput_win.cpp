#include "process/ProgramOutput.h"

#include "files/WidePath.h"

#include <cstdio>
#include <io.h>
#include <windows.h>

namespace tavrel::programoutput {

namespace {

// A standard handle that leads somewhere: a console, a pipe or a file.
bool leadsSomewhere(DWORD which)
{
    const HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The C runtime's stream on the console just attached.
void toConsole(std::FILE* stream)
{
    std::FILE* reopened = nullptr;
    if (::_wfreopen_s(&reopened, L"CONOUT$", L"w", stream) == 0)
        std::setvbuf(stream, nullptr, _IONBF, 0);
}

bool streamWorks(std::FILE* stream)
{
    return _fileno(stream) >= 0 && ::_get_osfhandle(_fileno(stream)) >= 0;
}

} // namespace

void attach()
{
    const bool outLeads = leadsSomewhere(STD_OUTPUT_HANDLE) && streamWorks(stdout);
    const bool errLeads = leadsSomewhere(STD_ERROR_HANDLE) && streamWorks(stderr);
    if (outLeads && errLeads)
        return; // redirected, or started with handles of its own
    if (!::AttachConsole(ATTACH_PARENT_PROCESS))
        return; // started from the Start menu or Explorer: message boxes
    if (!outLeads)
        toConsole(stdout);
    if (!errLeads)
        toConsole(stderr);
}

void say(const std::string& title, const std::string& text, bool error)
{
    std::FILE* out = error ? stderr : stdout;
    if (streamWorks(out) && std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0)
        return;
    ::MessageBoxW(nullptr, wideFromUtf8(text).c_str(), wideFromUtf8(title).c_str(),
                  MB_OK | MB_SETFOREGROUND | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

} // namespace tavrel::programoutput
