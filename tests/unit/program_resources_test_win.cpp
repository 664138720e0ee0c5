// The three programs as Explorer, the taskbar and the loader see them, read
// from the built files beside this test: the console and the emulator are
// window programs, tavrel-cli a console program, and each carries the icon,
// the project's version and its manifest.
#include "Version.h"
#include "files/WidePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>
#include <windows.h>

namespace tavrel::test {

namespace {

std::wstring besideThisTest(const std::wstring& name)
{
    wchar_t buf[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, buf, MAX_PATH);
    std::wstring path(buf, n);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

// The subsystem field of the program's PE header: 2 window, 3 console.
int subsystem(const std::wstring& path)
{
    // A file that cannot be opened leaves the buffer at its zeros, so the offset read below is 0,
    // no 'P' is found there and the result is -1.
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::vector<unsigned char> head(4096);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // PE fields are little-endian: the bytes 0x10 0x01 read as 0x0110, that is 272.
    const auto word = [&](std::size_t at) { return head[at] | (head[at + 1] << 8); };
    const std::size_t pe = static_cast<std::size_t>(word(0x3C));
    // The signature takes 4 bytes and the file header 20, hence 24; the two-byte field ends 70
    // bytes into the optional header. The range test must stand first because it also guards the
    // two reads of the signature: the last offset it lets through is 4002, as 4002 + 94 = 4096.
    if (pe + 24 + 70 > head.size() || head[pe] != 'P' || head[pe + 1] != 'E')
        return -1;
    return word(pe + 24 + 68); // the optional header's Subsystem, in PE32 and PE32+ alike
}

// Reads one string of the version resource. A failure comes back as text starting with "(no ", so
// a failed comparison shows its cause; the manifest test looks for that prefix, so the two must
// change together.
std::string versionValue(const std::wstring& path, const std::wstring& name)
{
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
    std::vector<unsigned char> info(size);
    if (size == 0 || !::GetFileVersionInfoW(path.c_str(), 0, size, info.data()))
        return "(no version resource)";
    void* value = nullptr;
    UINT length = 0;
    // The string table is chosen by language and code page: 0409 is US English, 04B0 is 1200,
    // Unicode. Strings stored under another pair are reported as missing.
    const std::wstring key = L"\\StringFileInfo\\040904B0\\" + name;
    if (!::VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0)
        return "(no " + utf8FromWide(name) + ")";
    // The value points into the info buffer, so it is converted to a string of its own before that
    // buffer goes.
    return utf8FromWide(static_cast<const wchar_t*>(value));
}

// The program's resources, read as Explorer reads them, without running it.
class Resources {
public:
    // Mapped as data, the program runs no code and its imports are not resolved. A failed load
    // leaves a null handle, which bytes() turns into an empty result.
    explicit Resources(const std::wstring& path)
        : m_module(::LoadLibraryExW(path.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~Resources()
    {
        if (m_module)
            ::FreeLibrary(m_module);
    }
    // A copy would free the same module handle a second time.
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // Returns a copy of the resource numbered 1 of the given type. Each step passes a null on to
    // the next, so a missing module, type or number ends as an empty string.
    std::string bytes(LPCWSTR type) const
    {
        const HRSRC found =
            m_module ? ::FindResourceW(m_module, MAKEINTRESOURCEW(1), type) : nullptr;
        const HGLOBAL loaded = found ? ::LoadResource(m_module, found) : nullptr;
        const void* data = loaded ? ::LockResource(loaded) : nullptr;
        return data ? std::string(static_cast<const char*>(data), ::SizeofResource(m_module, found))
                    : std::string();
    }

    // The sides of the pictures in the first icon (0 in the entry is 256).
    std::set<int> iconSizes() const
    {
        const std::string group = bytes(MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
        std::set<int> sizes;
        // The group starts with three two-byte fields, the last being the count of pictures;
        // anything shorter has no count to read.
        if (group.size() < 6)
            return sizes;
        const int count =
            static_cast<unsigned char>(group[4]) | (static_cast<unsigned char>(group[5]) << 8);
        // Entries of 14 bytes follow the 6-byte header, so eight pictures need 6 + 14 x 8 = 118
        // bytes. The second condition ends the loop when the count promises more than the data
        // holds.
        for (int i = 0; i < count && 6 + 14 * (i + 1) <= static_cast<int>(group.size()); ++i) {
            const int side = static_cast<unsigned char>(group[6 + 14 * i]);
            // Pictures of one side in several colour depths fall together in the set.
            sizes.insert(side == 0 ? 256 : side);
        }
        return sizes;
    }

private:
    HMODULE m_module;
};

struct Program {
    const wchar_t* file;
    int subsystem;
    bool window; // built only with Qt for Windows
};

const Program kPrograms[] = {
    {L"tavrel-interface.exe", IMAGE_SUBSYSTEM_WINDOWS_GUI, true},
    {L"tavrel-emulator.exe", IMAGE_SUBSYSTEM_WINDOWS_GUI, true},
    {L"tavrel-cli.exe", IMAGE_SUBSYSTEM_WINDOWS_CUI, false},
};

bool windowProgramsBuilt()
{
#ifdef TAVREL_WINDOW_PROGRAMS
    return true;
#else
    return false;
#endif
}

} // namespace

// A program that was not built gives -1 here and fails, unless it is a window program that this
// build leaves out.
TEST(ProgramResources, WindowProgramsHaveNoConsoleAndTheCommandLineHasOne)
{
    for (const Program& p : kPrograms) {
        if (p.window && !windowProgramsBuilt())
            continue;
        SCOPED_TRACE(utf8FromWide(p.file));
        EXPECT_EQ(subsystem(besideThisTest(p.file)), p.subsystem);
    }
}

TEST(ProgramResources, EachProgramCarriesTheIconTheVersionAndTheManifest)
{
    for (const Program& p : kPrograms) {
        if (p.window && !windowProgramsBuilt())
            continue;
        const std::wstring path = besideThisTest(p.file);
        SCOPED_TRACE(utf8FromWide(p.file));
        EXPECT_EQ(versionValue(path, L"FileVersion"), version::text());
        EXPECT_EQ(versionValue(path, L"ProductVersion"), version::text());
        EXPECT_EQ(versionValue(path, L"ProductName"), "Tavrel_Interface");
        EXPECT_EQ(versionValue(path, L"OriginalFilename"), utf8FromWide(p.file));
        // rfind from position 0 matches at the very start only, so npos means that the field
        // exists; its wording is not compared.
        for (const wchar_t* field : {L"CompanyName", L"LegalCopyright", L"FileDescription"})
            EXPECT_EQ(versionValue(path, field).rfind("(no ", 0), std::string::npos)
                << utf8FromWide(field);

        const Resources resources(path);
        EXPECT_EQ(resources.iconSizes(), (std::set<int>{16, 20, 24, 32, 40, 48, 64, 256}));
        HICON large = nullptr;
        // An assertion, not an expectation: without an extracted icon there is no handle to
        // destroy.
        ASSERT_EQ(::ExtractIconExW(path.c_str(), 0, &large, nullptr, 1), 1u);
        ::DestroyIcon(large);

        const std::string manifest = resources.bytes(MAKEINTRESOURCEW(24)); // RT_MANIFEST
        for (const char* part : {"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                                 "level=\"asInvoker\"", "PerMonitorV2", "true/pm"})
            EXPECT_NE(manifest.find(part), std::string::npos) << part << "\n" << manifest;
    }
}

} // namespace tavrel::test
