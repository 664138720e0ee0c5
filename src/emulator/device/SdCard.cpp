/*
 * Maps card names to files in one host folder and reads, writes, lists and erases them there. A
 * name goes through find when the file must exist, or through target when it may be created; both
 * match the folder's entries without regard to case and refuse links that lead out. One stream
 * serves the open, read, write and close calls, while the whole-file and piece calls work by path
 * beside it. A file that arrives in pieces is gathered under a path from temporaryFor and gets its
 * name in commit.
 */
#include "SdCard.h"

#include "files/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <system_error>

namespace tavrel::module {

namespace fs = std::filesystem;

namespace {

// The casts matter: tolower is undefined for a negative char other than EOF.
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool lessName(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The folder's entries, without throwing when it has gone away.
std::vector<fs::path> entriesOf(const fs::path& folder)
{
    std::vector<fs::path> entries;
    std::error_code ec;
    // An error while opening or stepping ends the loop, and the entries gathered so far are
    // returned.
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec))
        entries.push_back(it->path());
    return entries;
}

// Shared by temporaryFor and removeInterruptedReceives: if the two disagreed on it, leftovers
// would stay in the folder.
const std::string kReceivingPrefix = "~receiving-";

} // namespace

SdCard::SdCard(std::string folder) : m_temporarySalt(std::random_device{}())
{
    // Links in the folder's own path are resolved here because isInside compares resolved paths
    // with m_folder. If that fails, the path is kept as given.
    std::error_code ec;
    m_folder = fs::weakly_canonical(fs::path(folder), ec);
    if (ec)
        m_folder = fs::path(folder);
}

bool SdCard::isValidName(std::string_view name)
{
    // Two dots are refused anywhere in the name, so "a..b" is no card name either.
    if (name.empty() || name.size() > kMaxName || name == "." ||
        name.find("..") != std::string_view::npos)
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // A blank would break the listing's "NAME SIZE" lines, so no name holds one.
        return u <= 32 || u >= 127 || c == '/' || c == '\\' || c == ':';
    });
}

bool SdCard::present() const
{
    std::error_code ec;
    return fs::is_directory(m_folder, ec);
}

bool SdCard::isInside(const fs::path& entry) const
{
    std::error_code ec;
    // Entries come from the folder itself, so only a link can lead elsewhere. A status call that
    // fails counts as outside.
    if (!fs::is_symlink(fs::symlink_status(entry, ec)))
        return !ec;
    const fs::path real = fs::weakly_canonical(entry, ec);
    if (ec)
        return false;
    // With the card at /card, a link to /card/a.txt gives "a.txt" and passes, while one to
    // /other/b gives "../other/b" and is refused. The result is empty when the roots differ, and
    // "." when the link leads to the card folder itself.
    const fs::path relative = real.lexically_relative(m_folder);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

std::optional<fs::path> SdCard::find(std::string_view name) const
{
    if (!isValidName(name))
        return std::nullopt;
    // Walking the entries makes case irrelevant on any host. A match that is no regular file is
    // passed over and the search goes on, unlike in target.
    for (const fs::path& entry : entriesOf(m_folder)) {
        if (!sameName(entry.filename().string(), name))
            continue;
        std::error_code ec;
        if (isInside(entry) && fs::is_regular_file(entry, ec))
            return entry;
    }
    return std::nullopt;
}

std::optional<fs::path> SdCard::target(std::string_view name) const
{
    if (!isValidName(name) || !present())
        return std::nullopt;
    // Returning the entry found keeps its spelling on disk: writing "a.txt" onto a card with A.TXT
    // replaces that file and makes no second one.
    for (const fs::path& entry : entriesOf(m_folder)) {
        if (!sameName(entry.filename().string(), name))
            continue;
        std::error_code ec;
        // A folder or a link leading out keeps its name: nothing replaces it.
        if (isInside(entry) && fs::is_regular_file(entry, ec))
            return entry;
        return std::nullopt;
    }
    return m_folder / std::string(name);
}

std::size_t SdCard::fileCount() const
{
    std::size_t count = 0;
    // Each name goes back through find, so only files that can be opened by name count. This reads
    // the folder again for every entry.
    for (const fs::path& entry : entriesOf(m_folder))
        count += find(entry.filename().string()) ? 1 : 0;
    return count;
}

std::string SdCard::listing() const
{
    std::vector<std::string> names;
    for (const fs::path& entry : entriesOf(m_folder)) {
        const std::string name = entry.filename().string();
        if (find(name))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), lessName);
    std::string text;
    for (const std::string& name : names) {
        std::error_code ec;
        // The file may vanish after find saw it; it is then listed with size 0.
        const std::uintmax_t size = fs::file_size(m_folder / name, ec);
        // Wide enough: 12 characters of name, a blank, at most 20 digits of a 64-bit size, CR LF
        // and the final 0 make 36.
        char line[64];
        std::snprintf(line, sizeof line, "%-12s %10ju\r\n", name.c_str(),
                      ec ? std::uintmax_t{0} : size);
        text += line;
    }
    return text;
}

void SdCard::forgetOpenFile()
{
    if (m_file.is_open())
        m_file.close();
    // Drops error flags left by an earlier read or write, so they do not carry over to the next
    // file.
    m_file.clear();
    m_openPath.clear();
    m_openForWrite = false;
}

bool SdCard::openForWrite(std::string_view name)
{
    // The earlier file is closed before the new name is checked, so a refused name leaves no file
    // open.
    forgetOpenFile();
    const auto path = target(name);
    if (!path)
        return false;
    m_file.open(*path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!m_file.is_open())
        return false;
    m_openPath = *path;
    m_openForWrite = true;
    return true;
}

bool SdCard::openForRead(std::string_view name)
{
    forgetOpenFile();
    const auto path = find(name);
    if (!path)
        return false;
    m_file.open(*path, std::ios::in | std::ios::binary);
    if (!m_file.is_open())
        return false;
    m_openPath = *path;
    return true;
}

bool SdCard::write(const std::uint8_t* data, std::size_t n)
{
    if (!m_file.is_open() || !m_openForWrite)
        return false;
    m_file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
    // Flushed each time so that a failed host write shows in this call's result and the listing
    // sees the new size.
    m_file.flush();
    return m_file.good();
}

std::optional<std::vector<std::uint8_t>> SdCard::read(std::size_t count)
{
    if (!m_file.is_open() || m_openForWrite)
        return std::nullopt;
    std::vector<std::uint8_t> data(count);
    m_file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(count));
    // Asking for 512 bytes with 100 left gives 100, and the next call gives an empty vector;
    // nullopt is kept for no file open for reading.
    data.resize(static_cast<std::size_t>(m_file.gcount()));
    // A short read sets the fail flag along with eof, and both must go before the stream can be
    // used again.
    if (m_file.eof())
        m_file.clear();
    return data;
}

bool SdCard::close()
{
    const bool wasOpen = m_file.is_open();
    forgetOpenFile();
    return wasOpen;
}

bool SdCard::erase(std::string_view name)
{
    const auto path = find(name);
    if (!path)
        return false;
    // The stream is let go first, since Windows does not delete a file that is still held open
    // this way.
    if (m_file.is_open() && *path == m_openPath)
        forgetOpenFile();
    std::error_code ec;
    // For a link this removes the link and leaves the file it points to.
    return fs::remove(*path, ec);
}

std::optional<std::vector<std::uint8_t>> SdCard::readWhole(std::string_view name,
                                                           std::uintmax_t maxBytes) const
{
    const auto path = find(name);
    if (!path)
        return std::nullopt;
    return readWholeFile(path->string(), maxBytes);
}

bool SdCard::writeWhole(std::string_view name, const std::vector<std::uint8_t>& data)
{
    const auto path = target(name);
    return path && saveFileAtomically(path->string(), data).ok();
}

bool SdCard::writePiece(std::string_view name, const std::uint8_t* data, std::size_t n,
                        bool fromStart)
{
    const auto path = target(name);
    if (!path)
        return false;
    std::ofstream file(*path, std::ios::binary | (fromStart ? std::ios::trunc : std::ios::app));
    if (!file)
        return false;
    // With n 0 and fromStart the file is just created or emptied, as ScreenPrint::start does with
    // a null pointer.
    if (n > 0)
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
    // Closed before the test because buffered bytes may reach the host only now, and a failure
    // then must count.
    file.close();
    return !file.fail();
}

void SdCard::removeInterruptedReceives(const fs::path& folder)
{
    for (const fs::path& entry : entriesOf(folder)) {
        const std::string name = entry.filename().string();
        const bool part = name.rfind(kReceivingPrefix, 0) == 0 && name.size() > 5 &&
                          name.compare(name.size() - 5, 5, ".part") == 0;
        std::error_code ec;
        // symlink_status does not follow links, so a link with such a name is left in place.
        if (part && fs::is_regular_file(fs::symlink_status(entry, ec)))
            fs::remove(entry, ec);
    }
}

std::optional<fs::path> SdCard::temporaryFor(std::string_view name) const
{
    // Refuses a bad name before any bytes arrive; the path found is not kept, and commit looks it
    // up again.
    if (!target(name))
        return std::nullopt;
    // Another emulator may share the folder, so the name is not only a count.
    return m_folder / (kReceivingPrefix + std::to_string(m_temporarySalt) + "-" +
                       std::to_string(++m_temporaryCount) + ".part");
}

bool SdCard::commit(const fs::path& temporary, std::string_view name)
{
    const auto path = target(name);
    std::error_code ec;
    // The card may have changed since temporaryFor. Whenever commit fails it tries to remove the
    // temporary file, so the caller cannot retry with it.
    if (!path) {
        fs::remove(temporary, ec);
        return false;
    }
    if (m_file.is_open() && *path == m_openPath)
        forgetOpenFile();
    // The old file keeps its contents until this rename puts the complete one in its place.
    fs::rename(temporary, *path, ec);
    if (!ec)
        return true;
    fs::remove(temporary, ec);
    return false;
}

} // namespace tavrel::module
