#include "emulatorlink/ChildProcess.h"

#include "files/WidePath.h"
#include "serial/Monotonic.h"

#include <chrono>
#include <thread>
#include <windows.h>

namespace tavrel {

namespace {

// What Windows said, in its own words.
std::string systemText(DWORD err)
{
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, err, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide = n > 0 && text ? std::wstring(text, n) : std::wstring();
    if (text)
        ::LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L'.'))
        wide.pop_back();
    return wide.empty() ? "system error " + std::to_string(err) : utf8FromWide(wide);
}

// One argument as the C runtime of the program splits its command line:
// quoted when it holds blanks or quotes, backslashes doubled before a quote.
void appendQuoted(std::wstring& line, const std::wstring& arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    std::size_t slashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        line.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        line += c;
    }
    line.append(slashes * 2, L'\\');
    line += L'"';
}

std::wstring commandLine(const std::wstring& program, const std::vector<std::string>& args)
{
    std::wstring line;
    appendQuoted(line, program);
    for (const std::string& arg : args) {
        line += L' ';
        appendQuoted(line, wideFromUtf8(arg));
    }
    return line;
}

std::wstring nativePath(const std::string& path)
{
    std::wstring wide = wideFromUtf8(path);
    for (wchar_t& c : wide) {
        if (c == L'/')
            c = L'\\';
    }
    return wide;
}

// A handle the child inherits; the caller closes it.
HANDLE inheritable(const std::wstring& path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The three handles a started program gets, and the read end of its output.
struct Plumbing {
    HANDLE in = INVALID_HANDLE_VALUE;
    HANDLE out = nullptr; // the program's end of the pipe
    HANDLE err = INVALID_HANDLE_VALUE;
    HANDLE read = nullptr; // ours

    ~Plumbing()
    {
        for (HANDLE h : {in, out, err, read}) {
            if (h && h != INVALID_HANDLE_VALUE)
                ::CloseHandle(h);
        }
    }
    bool make(const std::wstring& errPath, std::string& error)
    {
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        if (!::CreatePipe(&read, &out, &sa, 0) ||
            !::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0)) {
            error = systemText(::GetLastError());
            return false;
        }
        in = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
        err =
            inheritable(errPath, GENERIC_WRITE, errPath == L"NUL" ? OPEN_EXISTING : CREATE_ALWAYS);
        if (in == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) {
            error = systemText(::GetLastError());
            return false;
        }
        return true;
    }
};

// Starts `program` with only the plumbing's three handles inherited, and
// `flags`; its process and thread handles in `info`.
bool spawn(const std::string& program, const std::vector<std::string>& args, Plumbing& pipes,
           DWORD flags, const wchar_t* folder, PROCESS_INFORMATION& info, std::string& error)
{
    const std::wstring path = nativePath(program);
    std::wstring line = commandLine(path, args);
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> listMemory(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listMemory.data());
    HANDLE handles[] = {pipes.in, pipes.out, pipes.err};
    STARTUPINFOEXW si{};
    si.StartupInfo.cb = sizeof si;
    si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    si.StartupInfo.hStdInput = pipes.in;
    si.StartupInfo.hStdOutput = pipes.out;
    si.StartupInfo.hStdError = pipes.err;
    if (::InitializeProcThreadAttributeList(list, 1, 0, &size) &&
        ::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles,
                                    sizeof handles, nullptr, nullptr)) {
        si.lpAttributeList = list;
        flags |= EXTENDED_STARTUPINFO_PRESENT;
    }
    const BOOL ok = ::CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, flags,
                                     nullptr, folder, &si.StartupInfo, &info);
    const DWORD err = ::GetLastError();
    if (si.lpAttributeList)
        ::DeleteProcThreadAttributeList(list);
    if (!ok) {
        error = utf8FromWide(path) + ": " + systemText(err);
        return false;
    }
    // Only the program holds its end now, so its end of output is seen.
    ::CloseHandle(pipes.out);
    pipes.out = nullptr;
    return true;
}

// A job that ends every process in it when its last handle closes.
HANDLE endingJob()
{
    HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    if (!job)
        return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                                   sizeof limits)) {
        ::CloseHandle(job);
        return nullptr;
    }
    return job;
}

// This process's own standard handles are made not inheritable: a program
// that lives on must hold none of them, or whoever reads this run's output
// through a pipe waits for that program to end. The handle list given to
// CreateProcess says the same, but not every Windows (Wine) honours it, and
// nothing here hands its own standard handles to a child.
void keepStandardHandles()
{
    for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        const HANDLE h = ::GetStdHandle(which);
        if (h && h != INVALID_HANDLE_VALUE)
            ::SetHandleInformation(h, HANDLE_FLAG_INHERIT, 0);
    }
}

} // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const std::string& program,
                                                  const std::vector<std::string>& args,
                                                  std::string& error)
{
    Plumbing pipes;
    if (!pipes.make(L"NUL", error))
        return nullptr;
    PROCESS_INFORMATION info{};
    if (!spawn(program, args, pipes, CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, info, error))
        return nullptr;
    std::unique_ptr<ChildProcess> child(new ChildProcess);
    child->m_process = info.hProcess;
    child->m_pid = static_cast<pid_t>(info.dwProcessId);
    // In a job of its own, the program ends with this process however it ends.
    HANDLE job = endingJob();
    if (job && ::AssignProcessToJobObject(job, info.hProcess))
        child->m_job = job;
    else if (job)
        ::CloseHandle(job);
    ::ResumeThread(info.hThread);
    ::CloseHandle(info.hThread);
    child->m_outPipe = pipes.read;
    pipes.read = nullptr;
    return child;
}

std::unique_ptr<ChildProcess> ChildProcess::startDetached(const std::string& program,
                                                          const std::vector<std::string>& args,
                                                          const std::string& logFile,
                                                          std::string& error)
{
    keepStandardHandles();
    Plumbing pipes;
    if (!pipes.make(logFile.empty() ? L"NUL" : nativePath(logFile), error))
        return nullptr;
    // Its own folder as its working folder, so it holds no folder of the caller's.
    std::wstring folder = nativePath(program);
    const std::size_t slash = folder.find_last_of(L'\\');
    folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
    const wchar_t* where = folder.empty() ? nullptr : folder.c_str();
    // A console of its own (hidden) and a process group of its own: Ctrl-C at
    // the caller's console does not reach it; out of the caller's job when the
    // job allows it, so it outlives a caller run inside one.
    const DWORD flags = CREATE_NO_WINDOW | CREATE_NEW_PROCESS_GROUP;
    PROCESS_INFORMATION info{};
    std::string firstError;
    if (!spawn(program, args, pipes, flags | CREATE_BREAKAWAY_FROM_JOB, where, info, firstError) &&
        !spawn(program, args, pipes, flags, where, info, error))
        return nullptr;
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess); // not this process's to end
    std::unique_ptr<ChildProcess> child(new ChildProcess);
    child->m_outPipe = pipes.read;
    pipes.read = nullptr;
    return child;
}

long ChildProcess::ownPid()
{
    return static_cast<long>(::GetCurrentProcessId());
}

ChildProcess::~ChildProcess()
{
    stop();
    if (m_process)
        ::CloseHandle(m_process);
    if (m_job)
        ::CloseHandle(m_job);
}

bool ChildProcess::readFirstLine(int timeoutMs, std::string& line, std::string& error)
{
    line.clear();
    // An anonymous pipe cannot be waited on: look at what it holds, briefly
    // pausing while it is empty.
    const std::int64_t until = monotonicMs() + timeoutMs;
    HANDLE pipe = m_outPipe;
    while (pipe) {
        DWORD waiting = 0;
        if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr))
            break; // the program closed its output or ended
        if (waiting == 0) {
            if (monotonicMs() >= until) {
                error =
                    "it did not report its terminal within " + std::to_string(timeoutMs) + " ms.";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        char c = 0;
        DWORD got = 0;
        if (!::ReadFile(pipe, &c, 1, &got, nullptr) || got != 1)
            break;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            ::CloseHandle(m_outPipe); // nothing else is read from it
            m_outPipe = nullptr;
            return true;
        }
        if (line.size() >= kMaxLine) {
            error = "it printed something other than its terminal.";
            return false;
        }
        line += c;
    }
    waitForExit(kTermWaitMs);
    error = "it ended before it was ready" + exitText();
    return false;
}

bool ChildProcess::running()
{
    if (!m_process || m_reaped)
        return false;
    return !waitForExit(0);
}

bool ChildProcess::waitForExit(int timeoutMs)
{
    if (!m_process || m_reaped)
        return true;
    if (::WaitForSingleObject(m_process, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0)
        return false;
    DWORD code = 0;
    ::GetExitCodeProcess(m_process, &code);
    m_status = static_cast<int>(code);
    m_reaped = true;
    return true;
}

std::string ChildProcess::exitText() const
{
    if (!m_reaped)
        return ".";
    return " (exit status " + std::to_string(static_cast<unsigned long>(m_status)) + ").";
}

void ChildProcess::stop()
{
    if (m_outPipe) {
        ::CloseHandle(m_outPipe);
        m_outPipe = nullptr;
    }
    if (!m_process || m_reaped)
        return;
    // Windows has no polite request to end a console program that has no
    // console of the caller's: it is ended at once.
    if (!waitForExit(0)) {
        ::TerminateProcess(m_process, 1);
        waitForExit(kTermWaitMs);
    }
}

} // namespace tavrel
