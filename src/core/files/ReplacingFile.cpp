#include "files/ReplacingFile.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace tavrel {
namespace fs = std::filesystem;

namespace {

// Only a regular file (or a link, which is replaced itself) may be replaced;
// empty when nothing else stands there.
std::string notReplaceable(const fs::path& target)
{
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(target, ec);
    if (fs::is_symlink(st))
        return {};
    const std::string kind = otherKind(st);
    return kind.empty() ? kind : "it is " + kind + ", not a regular file";
}

// The file a save replaces: a link to a file in the link's own folder is
// followed (the link stays); any other link is replaced itself, so a save
// never reaches out of the folder it was given.
fs::path resolveTarget(const fs::path& target)
{
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec)))
        return target;
    const fs::path real = fs::canonical(target, ec);
    if (ec)
        return target; // a link to nothing
    const fs::path folder =
        fs::canonical(target.has_parent_path() ? target.parent_path() : fs::path("."), ec);
    return !ec && real.parent_path() == folder ? real : target;
}

std::string systemWords(int err)
{
    return err != 0 ? std::strerror(err) : "it is not allowed";
}

} // namespace

std::string replaceRefusal(const fs::path& target)
{
    if (!target.has_filename())
        return "no file name";
    if (std::string kind = notReplaceable(target); !kind.empty())
        return kind;
    std::error_code ec;
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(dir, ec))
        return "its folder does not exist";
    errno = 0;
    if (fs::is_regular_file(fs::symlink_status(target, ec)) && !userMayWrite(target))
        return systemWords(errno);
    errno = 0;
    if (!userMayWrite(dir)) {
        const std::u8string shown = dir.u8string();
        return "a file cannot be made in the folder " + std::string(shown.begin(), shown.end()) +
               ": " + systemWords(errno);
    }
    return {};
}

ReplacingFile::ReplacingFile(const std::string& targetUtf8)
    : m_target(resolveTarget(localPath(targetUtf8)))
{
    if (replaceable())
        open();
}

ReplacingFile::~ReplacingFile()
{
    m_file.reset();
    if (!m_committed && !m_temp.empty()) {
        std::error_code ec;
        fs::remove(m_temp, ec);
    }
}

bool ReplacingFile::fail(int err)
{
    m_cause = err != 0 ? std::strerror(err) : std::string();
    return false;
}

bool ReplacingFile::replaceable()
{
    m_cause = replaceRefusal(m_target);
    return m_cause.empty();
}

// Temporary files of this target (the stem, then up to six digits) that a
// killed run of this user left behind.
void ReplacingFile::removeLeftovers(const fs::path& dir, const std::string& stem) const
{
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string digits = name.size() > stem.size() ? name.substr(stem.size()) : "";
        if (name.compare(0, stem.size(), stem) != 0 || digits.empty() || digits.size() > 6 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (abandonedByThisUser(it->path())) {
            std::error_code removed;
            fs::remove(it->path(), removed);
        }
    }
}

// A fresh temporary file beside the target; never one that is already there.
void ReplacingFile::open()
{
    const fs::path dir = m_target.has_parent_path() ? m_target.parent_path() : fs::path(".");
    fs::path stem = ".";
    stem += m_target.filename();
    stem += ".part";
    removeLeftovers(dir, stem.string());
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = dir / stem;
        candidate += std::to_string(random() % 1000000);
        errno = 0;
        m_file = createNewLocal(candidate);
        if (m_file) {
            markInUse(m_file.get());
            m_temp = candidate;
            return;
        }
        const int err = errno;
        std::error_code ec;
        if (!fs::exists(candidate, ec)) {
            fail(err); // not a name clash: the folder refuses new files
            return;
        }
    }
    m_cause = "no free temporary name";
}

bool ReplacingFile::write(const std::uint8_t* data, std::size_t n)
{
    if (!m_file)
        return false;
    errno = 0;
    return n == 0 || std::fwrite(data, 1, n, m_file.get()) == n || fail(errno);
}

bool ReplacingFile::close()
{
    if (!m_file)
        return m_closed;
    errno = 0;
    const bool flushed = std::fflush(m_file.get()) == 0 && syncToDisk(m_file.get());
    const int err = errno;
    const bool closed = std::fclose(m_file.release()) == 0;
    m_closed = flushed && closed;
    return m_closed || fail(flushed ? errno : err);
}

bool ReplacingFile::commit()
{
    if (!m_closed || m_committed)
        return false;
    m_cause = notReplaceable(m_target); // something else may have been put there meanwhile
    if (!m_cause.empty())
        return false;
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(m_target, ec);
    if (fs::is_regular_file(st))
        fs::permissions(m_temp, st.permissions(), ec); // the replaced file keeps its mode
    replaceFile(m_temp, m_target, ec);
    if (ec) {
        m_cause = ec.message();
        return false;
    }
    m_committed = true;
    return true;
}

} // namespace tavrel
